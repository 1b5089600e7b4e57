#include "platform/gst/Rebuffer.h"

#include "config/Logging.h"
#include "platform/gst/NetworkQueue.h"
#include "platform/gst/RebufferPolicy.h"

#include <algorithm>
#include <chrono>

namespace {

// How often the output is looked at: a dry spell is caught within this.
constexpr std::chrono::milliseconds kCheckEvery{100};
// How far behind the clock the audio handed over may end before the output counts as dry: the
// audio of one write period may still be on its way in.
constexpr GstClockTimeDiff kDryAfter = 50 * GST_MSECOND;
// The network queue's room in bytes per second of target: ample for 320 kbit/s.
constexpr guint kBytesPerSecond = 64000;

GstBuffer* lastBuffer(GstPadProbeInfo* info)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        const guint length = gst_buffer_list_length(list);
        return length > 0 ? gst_buffer_list_get(list, length - 1) : nullptr;
    }
    return GST_PAD_PROBE_INFO_BUFFER(info);
}

} // namespace

Rebuffer::Rebuffer(QObject* parent)
    : QObject(parent)
{
    m_check.setInterval(kCheckEvery);
    connect(&m_check, &QTimer::timeout, this, &Rebuffer::check);
}

Rebuffer::~Rebuffer() = default;

void Rebuffer::watch(GstPad* sinkPad)
{
    gst_pad_add_probe(
        sinkPad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        &Rebuffer::onBuffer, this, nullptr);
}

void Rebuffer::start(GstElement* pipeline)
{
    // What this run has handed the output already counts: stop() forgot the last run's.
    m_pipeline = pipeline;
    m_starvations = 0;
    m_queue.reset(networkQueue(pipeline));
    if (m_queue)
        m_check.start();
}

void Rebuffer::stop()
{
    m_check.stop();
    m_pipeline = nullptr;
    m_queue.reset();
    m_starvations = 0;
    m_queuedUntil = -1;
    if (m_buffering) {
        m_buffering = false;
        emit bufferingChanged(false);
    }
}

void Rebuffer::check()
{
    if (m_buffering) {
        const int percent = queuePercent();
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            emit filling();
        }
        if (rebuffer::playsOn(percent, std::chrono::milliseconds(m_waiting.elapsed())))
            end();
        return;
    }
    const std::int64_t queuedUntil = m_queuedUntil.load();
    if (queuedUntil < 0 || GST_STATE(m_pipeline) != GST_STATE_PLAYING ||
        GST_STATE_PENDING(m_pipeline) != GST_STATE_VOID_PENDING)
        return;
    const std::unique_ptr<GstClock, GstObjectUnref> clock{gst_element_get_clock(m_pipeline)};
    if (!clock)
        return;
    const GstClockTime now = gst_clock_get_time(clock.get());
    const GstClockTime base = gst_element_get_base_time(m_pipeline);
    if (now < base)
        return;
    // The output plays each buffer this much after its running time.
    const GstClockTime latency = gst_pipeline_get_latency(GST_PIPELINE(m_pipeline));
    const auto playsUntil = static_cast<GstClockTimeDiff>(
        queuedUntil + (GST_CLOCK_TIME_IS_VALID(latency) ? latency : 0));
    if (playsUntil + kDryAfter < static_cast<GstClockTimeDiff>(now - base))
        begin();
}

void Rebuffer::begin()
{
    ++m_starvations;
    const std::chrono::milliseconds target = rebuffer::targetAt(m_starvations);
    qCDebug(lcAudio) << "the output ran dry; buffering" << target.count() << "ms";
    const auto seconds = static_cast<guint>((target.count() + 999) / 1000);
    guint bytes = 0;
    g_object_get(m_queue.get(), "max-size-bytes", &bytes, nullptr);
    g_object_set(m_queue.get(), "max-size-time", static_cast<guint64>(target.count()) * GST_MSECOND,
                 "max-size-bytes", std::max(bytes, seconds * kBytesPerSecond), nullptr);
    m_buffering = true;
    m_lastPercent = -1;
    m_waiting.start();
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    emit bufferingChanged(true);
}

void Rebuffer::end()
{
    qCDebug(lcAudio) << "buffered for" << m_waiting.elapsed() << "ms; playing on";
    m_buffering = false;
    // What the output was handed before the pause plays first; it is not late any more.
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    emit bufferingChanged(false);
}

int Rebuffer::queuePercent() const
{
    GstQuery* query = gst_query_new_buffering(GST_FORMAT_TIME);
    gint percent = 0;
    if (gst_element_query(m_queue.get(), query))
        gst_query_parse_buffering_percent(query, nullptr, &percent);
    gst_query_unref(query);
    return percent;
}

GstPadProbeReturn Rebuffer::onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    GstBuffer* buffer = lastBuffer(info);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
    if (!event)
        return GST_PAD_PROBE_OK;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (segment->format == GST_FORMAT_TIME) {
        const GstClockTime duration =
            GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 0;
        const guint64 running = gst_segment_to_running_time(segment, GST_FORMAT_TIME,
                                                            GST_BUFFER_PTS(buffer) + duration);
        if (GST_CLOCK_TIME_IS_VALID(running))
            static_cast<Rebuffer*>(data)->m_queuedUntil =
                static_cast<std::int64_t>(running) + gst_pad_get_offset(pad);
    }
    gst_event_unref(event);
    return GST_PAD_PROBE_OK;
}
