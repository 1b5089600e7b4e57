#include "platform/gst/StartGate.h"

#include "platform/gst/BusForwarder.h"
#include "platform/gst/GstHandles.h"
#include "platform/gst/NetworkQueue.h"

namespace {

void tell(BusForwarder& messages, GstObject* from, const char* name)
{
    const MessagePtr message{gst_message_new_application(from, gst_structure_new_empty(name))};
    messages.forward(message.get());
}

} // namespace

StartGate::StartGate(std::shared_ptr<BusForwarder> messages, Deferral defer)
    : m_messages(std::move(messages))
    , m_defer(std::move(defer))
{
}

void StartGate::onWorker(GstElement* pipeline, Task task)
{
    gst_element_call_async(
        pipeline, [](GstElement* element, gpointer data) { (*static_cast<Task*>(data))(element); },
        new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

void StartGate::hold(GstPad* pad)
{
    if (m_holdProbe.load() != 0)
        return;
    m_heldPad = pad;
    m_holdProbe = gst_pad_add_probe(pad,
                                    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK |
                                                                 GST_PAD_PROBE_TYPE_BUFFER |
                                                                 GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                    &StartGate::onHeld, this, nullptr);
}

void StartGate::release()
{
    if (const gulong probe = m_holdProbe.exchange(0))
        gst_pad_remove_probe(m_heldPad, probe);
}

void StartGate::addDecoded(GstPad* pad, std::uint64_t nanoseconds)
{
    const std::uint64_t total = m_decoded.fetch_add(nanoseconds) + nanoseconds;
    if (total >= m_margin && !m_audioAhead.exchange(true)) {
        tell(*m_messages, GST_OBJECT(pad), kAudioAhead);
        openIfReady();
    }
}

void StartGate::openWhenReady(GstElement* pipeline)
{
    m_openOnItsOwn = pipeline;
    // Both may have come in already.
    openIfReady();
}

// Called by whichever streaming thread makes the run ready, and by openWhenReady.
void StartGate::openIfReady()
{
    if (!m_outputWaiting.load() || !m_audioAhead.load())
        return;
    GstElement* const pipeline = m_openOnItsOwn.exchange(nullptr);
    if (!pipeline)
        return;
    // Not here: a state change asked from a streaming thread can wait for that very thread. The
    // worker does it, and drops it if the run was stopped meanwhile.
    m_defer(pipeline, [gate = shared_from_this(), run = m_run.load()](GstElement* element) {
        const std::lock_guard lock(gate->m_stateMutex);
        if (run != gate->m_run.load() || gate->m_playingAsked.load())
            return;
        gate->open(element);
        tell(*gate->m_messages, GST_OBJECT(element), kPlayingAsked);
    });
}

void StartGate::openNow(GstElement* pipeline)
{
    m_openOnItsOwn = nullptr;
    const std::lock_guard lock(m_stateMutex);
    if (!m_playingAsked.load())
        open(pipeline);
}

// Under m_stateMutex.
void StartGate::open(GstElement* pipeline)
{
    m_playingAsked = true;
    shrinkNetworkQueues(pipeline);
    release();
    // A failure here comes as an error message, handled like any other.
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
}

void StartGate::stop(GstElement* pipeline)
{
    m_openOnItsOwn = nullptr;
    const std::lock_guard lock(m_stateMutex);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    release();
    // After the pipeline's threads have stopped, so that nothing they did counts for the new run.
    ++m_run;
    m_outputWaiting = false;
    m_decoded = 0;
    m_audioAhead = false;
    m_playingAsked = false;
}

GstPadProbeReturn StartGate::onHeld(GstPad* pad, GstPadProbeInfo* /*info*/, gpointer data)
{
    auto* gate = static_cast<StartGate*>(data);
    gate->m_outputWaiting = true;
    tell(*gate->m_messages, GST_OBJECT(pad), kOutputWaiting);
    gate->openIfReady();
    return GST_PAD_PROBE_OK; // stays blocked until the probe is removed
}
