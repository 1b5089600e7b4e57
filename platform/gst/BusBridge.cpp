#include "platform/gst/BusBridge.h"

BusBridge::BusBridge(QObject* receiver)
    : m_messages(std::make_shared<BusForwarder>(
          receiver, [this](GstMessage* message) { noteForSoundWait(message); }))
    , m_gate(std::make_shared<StartGate>(m_messages))
    , m_trimmer([gate = m_gate.get()](GstPad* pad, std::uint64_t nanoseconds) {
        gate->addDecoded(pad, nanoseconds);
    })
{
}

void BusBridge::countBuffers(GstPad* pad)
{
    gst_pad_add_probe(
        pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        &BusBridge::onBuffer, this, nullptr);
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

void BusBridge::stopRun(GstElement* pipeline)
{
    m_gate->stop(pipeline);
    // After the pipeline's threads have stopped, so that all their messages carry the old run.
    m_messages->nextGeneration();
    m_trimmer.restart();
    m_playing = false;
    m_ended = false;
}

void BusBridge::noteForSoundWait(GstMessage* message)
{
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
}

GstPadProbeReturn BusBridge::onBuffer(GstPad* /*pad*/, GstPadProbeInfo* /*info*/, gpointer data)
{
    static_cast<BusBridge*>(data)->m_buffers.fetch_add(1, std::memory_order_relaxed);
    return GST_PAD_PROBE_OK;
}
