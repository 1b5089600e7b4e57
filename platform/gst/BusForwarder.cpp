#include "platform/gst/BusForwarder.h"

#include <QCoreApplication>

namespace {

// The messages the player acts on; the rest are not worth a trip to the main thread.
constexpr auto kForwarded = GST_MESSAGE_ERROR | GST_MESSAGE_EOS | GST_MESSAGE_BUFFERING |
                            GST_MESSAGE_STATE_CHANGED | GST_MESSAGE_ASYNC_DONE |
                            GST_MESSAGE_CLOCK_LOST | GST_MESSAGE_LATENCY | GST_MESSAGE_APPLICATION |
                            GST_MESSAGE_TAG;

// Of the elements' own messages, only the HTTP source's word on the answer it got.
bool forwarded(GstMessage* message)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT)
        return gst_message_has_name(message, BusForwarder::kHttpAnswer);
    return (GST_MESSAGE_TYPE(message) & kForwarded) != 0;
}

} // namespace

BusForwarder::BusForwarder(QObject* receiver, Watcher watcher)
    : m_receiver(receiver)
    , m_watcher(std::move(watcher))
{
}

void BusForwarder::attach(GstBus* bus)
{
    gst_bus_set_sync_handler(bus, &BusForwarder::onMessage, this, nullptr);
}

void BusForwarder::detach(GstBus* bus)
{
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
}

void BusForwarder::nextGeneration()
{
    const std::lock_guard lock(m_errorMutex);
    ++m_generation;
    m_firstError.reset();
}

MessagePtr BusForwarder::takeError(std::uint64_t generation)
{
    const std::lock_guard lock(m_errorMutex);
    if (m_firstErrorGeneration != generation)
        return nullptr;
    return std::move(m_firstError);
}

GstBusSyncReply BusForwarder::onMessage(GstBus* /*bus*/, GstMessage* message, gpointer data)
{
    if (forwarded(message))
        static_cast<BusForwarder*>(data)->forward(message);
    // A sync handler that drops a message owns it: the bus does not unref a dropped message.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void BusForwarder::forward(GstMessage* message)
{
    std::uint64_t generation = m_generation.load();
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        const std::lock_guard lock(m_errorMutex);
        generation = m_generation.load();
        if (!m_firstError) {
            m_firstError.reset(gst_message_ref(message));
            m_firstErrorGeneration = generation;
        }
    }
    if (m_watcher)
        m_watcher(message);
    // Qt owns a posted event and deletes it, with its reference, once delivered or dropped.
    QCoreApplication::postEvent(m_receiver, new BusEvent(message, generation));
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
