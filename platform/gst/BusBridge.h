#pragma once

#include "platform/gst/GstHandles.h"

#include <QEvent>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <mutex>

// What the pipeline's own threads share with the main thread. Bus messages are tagged with the run
// (generation) they belong to and posted to the receiver as BusEvents; audio buffers reaching the
// sink are counted, and so is the decoded audio of each run. Everything here may be called from
// any thread.
class BusBridge
{
  public:
    explicit BusBridge(QObject* receiver)
        : m_receiver(receiver)
    {
    }

    // Routes the bus's messages to the receiver; call before the pipeline leaves NULL.
    void attach(GstBus* bus);
    void detach(GstBus* bus);
    // Counts the buffers that pass this pad.
    void countBuffers(GstPad* pad);
    // Holds the buffers arriving at this pad until the returned probe is removed; the first one
    // is reported to the receiver as an application message named kSinkWaiting. Events pass, so
    // the stream's format and tags still reach the elements that need them.
    gulong holdData(GstPad* pad);
    static constexpr const char* kSinkWaiting = "palmora-sink-waiting";
    // Whether the held pad has had data in this run, without waiting for the message.
    bool sinkWaiting() const { return m_sinkWaiting.load(); }
    // Adds the decoded audio leaving this pad to the run's total. Once the total reaches the
    // margin, an application message named kAudioAhead is posted, once per run.
    void countDecodedAudio(GstPad* pad);
    void setAudioAheadMargin(std::uint64_t nanoseconds) { m_aheadMargin = nanoseconds; }
    static constexpr const char* kAudioAhead = "palmora-audio-ahead";
    // Whether the margin was reached in this run, without waiting for the message.
    bool audioAhead() const { return m_aheadPosted.load(); }

    std::uint64_t generation() const { return m_generation.load(); }
    // Starts a new run: messages of earlier runs are dropped from now on.
    void nextGeneration();
    // The first error posted during the given run, if any.
    MessagePtr takeError(std::uint64_t generation);
    std::uint64_t bufferCount() const { return m_buffers.load(std::memory_order_relaxed); }

  private:
    void forward(GstMessage* message);
    static GstBusSyncReply onMessage(GstBus* bus, GstMessage* message, gpointer bridge);
    static GstPadProbeReturn onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);
    static GstPadProbeReturn onHeld(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);
    static GstPadProbeReturn onDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);

    QObject* const m_receiver;
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<std::uint64_t> m_buffers{0};
    std::atomic<std::uint64_t> m_aheadMargin{0};
    std::atomic<std::uint64_t> m_decoded{0}; // nanoseconds of audio decoded in this run
    std::atomic<bool> m_aheadPosted{false};
    std::atomic<bool> m_sinkWaiting{false};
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
