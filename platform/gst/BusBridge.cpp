#include "platform/gst/BusBridge.h"

#include "platform/gst/NetworkQueue.h"

#include <QCoreApplication>
#include <gst/audio/audio.h>

namespace {

// The messages the player acts on; the rest are not worth a trip to the main thread.
constexpr auto kForwarded = GST_MESSAGE_ERROR | GST_MESSAGE_EOS | GST_MESSAGE_BUFFERING |
                            GST_MESSAGE_STATE_CHANGED | GST_MESSAGE_ASYNC_DONE |
                            GST_MESSAGE_CLOCK_LOST | GST_MESSAGE_LATENCY | GST_MESSAGE_APPLICATION |
                            GST_MESSAGE_TAG;

// A stream joined midway decodes to silence at first: an MP3 decoder has no use for the frames
// whose bit reservoir went before the join, an AAC one has its priming samples. Up to this much
// of it is left out, so the first thing played is the station's sound rather than the join's.
constexpr std::uint64_t kLeadInAtMost = 150 * GST_MSECOND;

// Whether every sample of the buffer is the format's silence.
bool isSilence(GstBuffer* buffer, const GstAudioInfo& format)
{
    if (!format.finfo || format.finfo->width <= 0 || format.finfo->width % 8 != 0)
        return false;
    const std::size_t width = format.finfo->width / 8;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    bool silent = map.size > 0;
    for (std::size_t at = 0; silent && at < map.size; ++at)
        silent = map.data[at] == format.finfo->silence[at % width];
    gst_buffer_unmap(buffer, &map);
    return silent;
}

} // namespace

void BusBridge::attach(GstBus* bus)
{
    gst_bus_set_sync_handler(bus, &BusBridge::onMessage, this, nullptr);
}

void BusBridge::detach(GstBus* bus)
{
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
}

void BusBridge::countBuffers(GstPad* pad)
{
    gst_pad_add_probe(
        pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        &BusBridge::onBuffer, this, nullptr);
}

void BusBridge::holdData(GstPad* pad)
{
    if (m_holdProbe.load() != 0)
        return;
    m_heldPad = pad;
    m_holdProbe = gst_pad_add_probe(pad,
                                    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK |
                                                                 GST_PAD_PROBE_TYPE_BUFFER |
                                                                 GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                    &BusBridge::onHeld, this, nullptr);
}

void BusBridge::releaseHeld()
{
    if (const gulong probe = m_holdProbe.exchange(0))
        gst_pad_remove_probe(m_heldPad, probe);
}

void BusBridge::startWhenReady(GstElement* pipeline)
{
    m_startOnItsOwn = pipeline;
    // Both may have come in already.
    startIfReady();
}

// Called by whichever streaming thread makes the run ready, and by startWhenReady.
void BusBridge::startIfReady()
{
    if (!m_sinkWaiting.load() || !m_aheadPosted.load())
        return;
    GstElement* const pipeline = m_startOnItsOwn.exchange(nullptr);
    if (!pipeline)
        return;
    // Not here: a state change asked from a streaming thread can wait for that very thread.
    // GStreamer's own worker does it, and drops it if the run was stopped meanwhile.
    struct Task
    {
        std::shared_ptr<BusBridge> bridge;
        std::uint64_t generation;
    };
    gst_element_call_async(
        pipeline,
        [](GstElement* element, gpointer data) {
            BusBridge& bridge = *static_cast<Task*>(data)->bridge;
            const std::lock_guard lock(bridge.m_stateMutex);
            if (static_cast<Task*>(data)->generation != bridge.m_generation.load() ||
                bridge.m_started.load())
                return;
            bridge.start(element);
            const MessagePtr started{gst_message_new_application(
                GST_OBJECT(element), gst_structure_new_empty(kStarted))};
            bridge.forward(started.get());
        },
        new Task{shared_from_this(), m_generation.load()},
        [](gpointer data) { delete static_cast<Task*>(data); });
}

void BusBridge::startNow(GstElement* pipeline)
{
    m_startOnItsOwn = nullptr;
    const std::lock_guard lock(m_stateMutex);
    if (!m_started.load())
        start(pipeline);
}

bool BusBridge::waitForSound(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_waitMutex);
    m_playingOrEnded.wait_for(lock, timeout, [this] { return m_playing.load() || m_ended.load(); });
    return m_playing.load();
}

void BusBridge::wakeWaiters()
{
    // Taken and let go, so that a waiter is either before its check or already waiting.
    {
        const std::lock_guard lock(m_waitMutex);
    }
    m_playingOrEnded.notify_all();
}

// Under m_stateMutex.
void BusBridge::start(GstElement* pipeline)
{
    m_started = true;
    shrinkNetworkQueues(pipeline);
    releaseHeld();
    // A failure here comes as an error message, handled like any other.
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
}

void BusBridge::stopRun(GstElement* pipeline)
{
    m_startOnItsOwn = nullptr;
    const std::lock_guard lock(m_stateMutex);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    releaseHeld();
    // After the pipeline's threads have stopped, so that all their messages carry the old run.
    nextGeneration();
}

void BusBridge::countDecodedAudio(GstPad* pad)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &BusBridge::onDecoded, this, nullptr);
}

void BusBridge::nextGeneration()
{
    const std::lock_guard lock(m_errorMutex);
    ++m_generation;
    m_firstError.reset();
    m_decoded = 0;
    m_leadingIn = true;
    m_leadIn = 0;
    m_leadInFrom = GST_CLOCK_TIME_NONE;
    m_aheadPosted = false;
    m_sinkWaiting = false;
    m_started = false;
    m_playing = false;
    m_ended = false;
}

MessagePtr BusBridge::takeError(std::uint64_t generation)
{
    const std::lock_guard lock(m_errorMutex);
    if (m_firstErrorGeneration != generation)
        return nullptr;
    return std::move(m_firstError);
}

GstBusSyncReply BusBridge::onMessage(GstBus* /*bus*/, GstMessage* message, gpointer data)
{
    if ((GST_MESSAGE_TYPE(message) & kForwarded) != 0)
        static_cast<BusBridge*>(data)->forward(message);
    // A sync handler that drops a message owns it: the bus does not unref a dropped message.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void BusBridge::forward(GstMessage* message)
{
    std::uint64_t generation = m_generation.load();
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        // Under the lock that a new run takes, so an error is never filed under the wrong run.
        const std::lock_guard lock(m_errorMutex);
        generation = m_generation.load();
        if (!m_firstError) {
            m_firstError.reset(gst_message_ref(message));
            m_firstErrorGeneration = generation;
        }
    }
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ||
        GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        m_ended = true;
        wakeWaiters();
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED &&
               GST_IS_PIPELINE(GST_MESSAGE_SRC(message))) {
        GstState state = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, nullptr, &state, nullptr);
        if (state == GST_STATE_PLAYING) {
            m_playing = true;
            wakeWaiters();
        }
    }
    // Qt owns a posted event and deletes it, with its reference, once delivered or dropped.
    QCoreApplication::postEvent(m_receiver, new BusEvent(message, generation));
}

GstPadProbeReturn BusBridge::onBuffer(GstPad* /*pad*/, GstPadProbeInfo* /*info*/, gpointer data)
{
    static_cast<BusBridge*>(data)->m_buffers.fetch_add(1, std::memory_order_relaxed);
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn BusBridge::onHeld(GstPad* pad, GstPadProbeInfo* /*info*/, gpointer data)
{
    auto* bridge = static_cast<BusBridge*>(data);
    bridge->m_sinkWaiting = true;
    const MessagePtr waiting{
        gst_message_new_application(GST_OBJECT(pad), gst_structure_new_empty(kSinkWaiting))};
    bridge->forward(waiting.get());
    bridge->startIfReady();
    return GST_PAD_PROBE_OK; // stays blocked until the probe is removed
}

GstPadProbeReturn BusBridge::onDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* bridge = static_cast<BusBridge*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    // Looked up only while it is needed: at the start of a run, or for a buffer without a duration.
    GstAudioInfo format;
    gst_audio_info_init(&format);
    std::uint64_t duration = GST_BUFFER_DURATION(buffer);
    if (bridge->m_leadingIn || !GST_CLOCK_TIME_IS_VALID(duration)) {
        if (const CapsPtr caps{gst_pad_get_current_caps(pad)})
            gst_audio_info_from_caps(&format, caps.get());
    }
    if (!GST_CLOCK_TIME_IS_VALID(duration)) {
        // Decoders set it; should one not, the format tells.
        duration = format.bpf > 0 && format.rate > 0
                       ? gst_util_uint64_scale(gst_buffer_get_size(buffer) / format.bpf, GST_SECOND,
                                               format.rate)
                       : 0;
    }
    if (bridge->m_leadingIn) {
        if (bridge->m_leadIn + duration <= kLeadInAtMost && isSilence(buffer, format)) {
            if (bridge->m_leadIn == 0)
                bridge->m_leadInFrom = GST_BUFFER_PTS(buffer);
            bridge->m_leadIn += duration;
            return GST_PAD_PROBE_DROP;
        }
        bridge->m_leadingIn = false;
        // What follows keeps its pace; it only starts that much earlier. Measured between the
        // timestamps, not summed from durations: decoders round each duration up, and a sum that
        // overshot this buffer's start by a nanosecond would have the output drop it as late.
        // Audio without timestamps is played as it comes, and needs no shift.
        const GstClockTime from = bridge->m_leadInFrom;
        const GstClockTime to = GST_BUFFER_PTS(buffer);
        if (bridge->m_leadIn > 0 && GST_CLOCK_TIME_IS_VALID(from) && GST_CLOCK_TIME_IS_VALID(to) &&
            to > from)
            gst_pad_set_offset(pad, -static_cast<gint64>(to - from));
    }
    const std::uint64_t total = bridge->m_decoded.fetch_add(duration) + duration;
    if (total >= bridge->m_aheadMargin && !bridge->m_aheadPosted.exchange(true)) {
        const MessagePtr ahead{
            gst_message_new_application(GST_OBJECT(pad), gst_structure_new_empty(kAudioAhead))};
        bridge->forward(ahead.get());
        bridge->startIfReady();
    }
    return GST_PAD_PROBE_OK;
}

BusEvent::BusEvent(GstMessage* message, std::uint64_t generation)
    : QEvent(eventType())
    , m_message(gst_message_ref(message))
    , m_generation(generation)
{
}

QEvent::Type BusEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
