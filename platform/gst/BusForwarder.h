#pragma once

#include "platform/gst/GstHandles.h"

#include <QEvent>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

// Carries the bus messages the player acts on to its thread, each tagged with the run (generation)
// it belongs to, and keeps the first error of each run for a caller that cannot wait for the
// event loop. Everything here may be called from any thread.
class BusForwarder
{
  public:
    // Sees each forwarded message on the thread that posted it, before the message is sent on.
    using Watcher = std::function<void(GstMessage*)>;
    // The HTTP source's element message on each answer, its status 0 when none came.
    static constexpr const char* kHttpAnswer = "http-headers";

    explicit BusForwarder(QObject* receiver, Watcher watcher = {});

    // Routes the bus's messages to the receiver; call before the pipeline leaves NULL.
    void attach(GstBus* bus);
    void detach(GstBus* bus);
    // Sends one message to the receiver as a BusEvent of the current run.
    void forward(GstMessage* message);

    std::uint64_t generation() const { return m_generation.load(); }
    // Starts a new run: messages of earlier runs are told apart from now on.
    void nextGeneration();
    // The first error posted during the given run, if any.
    MessagePtr takeError(std::uint64_t generation);

  private:
    static GstBusSyncReply onMessage(GstBus* bus, GstMessage* message, gpointer forwarder);

    QObject* const m_receiver;
    const Watcher m_watcher;
    std::atomic<std::uint64_t> m_generation{0};
    // Taken by a new run and by a filed error, so an error is never filed under the wrong run.
    std::mutex m_errorMutex;
    MessagePtr m_firstError;
    std::uint64_t m_firstErrorGeneration = 0;
};

// One bus message on its way to the main thread. Owns a reference to the message.
class BusEvent : public QEvent
{
  public:
    BusEvent(GstMessage* message, std::uint64_t generation);

    static QEvent::Type eventType();
    GstMessage* message() const { return m_message.get(); }
    std::uint64_t generation() const { return m_generation; }

  private:
    MessagePtr m_message;
    const std::uint64_t m_generation;
};
