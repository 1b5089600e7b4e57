/*
 * Keeps one libpulse context on a threaded mainloop and turns its callbacks into Qt signals on the
 * owner's thread. open() creates and connects a context under the loop lock, and once it is ready
 * onState subscribes to sink events. Each callback posts an Event tagged with the generation
 * current when it was posted, and deliver() drops the event if open() or close() has bumped the
 * generation since.
 */
#include "platform/pulse/PulseConnection.h"

#include "config/Logging.h"
#include "config/Names.h"

#include <pulse/context.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

// Called on libpulse's thread with its lock held, only for the current context: close() takes
// the callbacks away under the same lock before the context goes.
struct PulseCallbacks
{
    static void onState(pa_context* context, void* self)
    {
        auto* connection = static_cast<PulseConnection*>(self);
        switch (pa_context_get_state(context)) {
        // The subscription is made only once the context is ready; its operation is unreferenced
        // at once, since nothing waits for its result.
        case PA_CONTEXT_READY:
            pa_context_set_subscribe_callback(context, &PulseCallbacks::onSubscription, self);
            if (pa_operation* subscribing =
                    pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
                pa_operation_unref(subscribing);
            connection->post(PulseConnection::Event::Ready);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            connection->post(PulseConnection::Event::Lost);
            break;
        default:
            break;
        }
    }

    static void onSubscription(pa_context* /*context*/,
                               pa_subscription_event_type_t type,
                               std::uint32_t /*index*/,
                               void* self)
    {
        // Only a newly appeared sink is told; changes to sinks and their removal are ignored.
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK &&
            (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW)
            static_cast<PulseConnection*>(self)->post(PulseConnection::Event::SinkAdded);
    }
};

PulseConnection::PulseConnection(QObject* parent)
    : QObject(parent)
    , m_loop(pa_threaded_mainloop_new())
{
    // A loop whose thread did not start is freed and treated as absent, so open() and the
    // destructor leave it alone.
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    if (!m_loop)
        qCWarning(lcAudio) << "libpulse's thread did not start: the sound server goes unwatched";
}

PulseConnection::~PulseConnection()
{
    close();
    if (m_loop) {
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }
}

void PulseConnection::open()
{
    if (!m_loop || m_context)
        return;
    pa_threaded_mainloop_lock(m_loop);
    // Any event still queued from an earlier context now carries an older generation and is
    // dropped.
    ++m_generation;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kApplicationName);
    bool connecting = false;
    if (m_context) {
        pa_context_set_state_callback(m_context, &PulseCallbacks::onState, this);
        // A failure here has already been told to onState, or is posted below.
        connecting = pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }
    if (!connecting)
        post(Event::Lost);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseConnection::post(Event event)
{
    // The generation is read here, on libpulse's thread under its lock, and not in deliver(), so a
    // later bump marks this event stale.
    const std::uint64_t generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation, event] { deliver(generation, event); }, Qt::QueuedConnection);
}

void PulseConnection::deliver(std::uint64_t generation, Event event)
{
    if (generation != m_generation)
        return;
    switch (event) {
    case Event::Ready:
        emit ready();
        break;
    case Event::Lost:
        // Closing first leaves isOpen() false, so a handler of lost() can call open() again.
        close();
        emit lost();
        break;
    case Event::SinkAdded:
        emit sinkAdded();
        break;
    }
}

void PulseConnection::close()
{
    if (!m_context)
        return;
    pa_threaded_mainloop_lock(m_loop);
    // The generation is bumped before the callbacks go, so events posted before this lock was
    // taken are dropped in deliver().
    ++m_generation;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
    pa_threaded_mainloop_unlock(m_loop);
}
