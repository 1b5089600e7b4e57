#pragma once

#include "platform/gst/GstHandles.h"

#include <QEvent>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// What the pipeline's own threads share with the main thread. Bus messages are tagged with the run
// (generation) they belong to and posted to the receiver as BusEvents; audio buffers reaching the
// sink are counted, and so is the decoded audio of each run. Everything here may be called from
// any thread.
//
// It also starts a held run (see startWhenReady) on the pipeline's own threads, so the start
// never waits for a main thread that is busy; a bridge that starts runs is owned through a
// shared_ptr, which the start's task holds while it is queued.
class BusBridge : public std::enable_shared_from_this<BusBridge>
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
    // Holds the buffers arriving at this pad until the run starts or stops; the first one is
    // reported to the receiver as an application message named kSinkWaiting. Events pass, so
    // the stream's format and tags still reach the elements that need them. The pad is kept
    // for later runs.
    void holdData(GstPad* pad);
    // Whether data is being held in front of the pad.
    bool holding() const { return m_holdProbe.load() != 0; }
    static constexpr const char* kSinkWaiting = "palmora-sink-waiting";
    // Whether the held pad has had data in this run, without waiting for the message.
    bool sinkWaiting() const { return m_sinkWaiting.load(); }
    // Adds the decoded audio leaving this pad to the run's total. Once the total reaches the
    // margin, an application message named kAudioAhead is posted, once per run. The digital
    // silence a run's audio begins with, up to 150 ms, is left out rather than counted, and the
    // audio after it is played as from the run's start.
    void countDecodedAudio(GstPad* pad);
    void setAudioAheadMargin(std::uint64_t nanoseconds) { m_aheadMargin = nanoseconds; }
    static constexpr const char* kAudioAhead = "palmora-audio-ahead";
    // Whether the margin was reached in this run, without waiting for the message.
    bool audioAhead() const { return m_aheadPosted.load(); }

    // Lets this run start on its own once the held pad is waiting and the margin is in: the
    // held data goes, and `pipeline` is asked for PLAYING. Then an application message named
    // kStarted tells the receiver.
    void startWhenReady(GstElement* pipeline);
    static constexpr const char* kStarted = "palmora-started";
    // Starts this run now, from the main thread, unless it has started already.
    void startNow(GstElement* pipeline);
    // Whether this run has started.
    bool started() const { return m_started.load(); }
    // Waits until the pipeline of this run is playing, or has posted an error or its end, or for
    // `timeout`; whether it is playing.
    bool waitForSound(std::chrono::milliseconds timeout);
    // Stops `pipeline` (NULL), lets held data go and starts a new run, with no start of the old
    // run in between: messages of earlier runs are dropped from now on.
    void stopRun(GstElement* pipeline);

    std::uint64_t generation() const { return m_generation.load(); }
    // Starts a new run: messages of earlier runs are dropped from now on.
    void nextGeneration();
    // The first error posted during the given run, if any.
    MessagePtr takeError(std::uint64_t generation);
    std::uint64_t bufferCount() const { return m_buffers.load(std::memory_order_relaxed); }

  private:
    void forward(GstMessage* message);
    void startIfReady();
    void start(GstElement* pipeline);
    void releaseHeld();
    void wakeWaiters();
    static GstBusSyncReply onMessage(GstBus* bus, GstMessage* message, gpointer bridge);
    static GstPadProbeReturn onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);
    static GstPadProbeReturn onHeld(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);
    static GstPadProbeReturn onDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);

    QObject* const m_receiver;
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<std::uint64_t> m_buffers{0};
    std::atomic<std::uint64_t> m_aheadMargin{0};
    std::atomic<std::uint64_t> m_decoded{0}; // nanoseconds of audio decoded in this run
    // Only the one streaming thread of the decoded audio uses these during a run.
    bool m_leadingIn = true;
    std::uint64_t m_leadIn = 0; // nanoseconds of leading silence left out in this run
    GstClockTime m_leadInFrom = GST_CLOCK_TIME_NONE; // where that silence began
    std::atomic<bool> m_aheadPosted{false};
    std::atomic<bool> m_sinkWaiting{false};
    GstPad* m_heldPad = nullptr; // owned by the pipeline, which outlives every run
    std::atomic<gulong> m_holdProbe{0};
    // A start and a stop of the pipeline never overlap: the start checks its run under it.
    std::mutex m_stateMutex;
    std::atomic<GstElement*> m_startOnItsOwn{nullptr}; // set while the run may start on its own
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_playing{false}; // the pipeline has reached PLAYING in this run
    std::atomic<bool> m_ended{false};   // an error or the stream's end posted in this run
    std::mutex m_waitMutex;
    std::condition_variable m_playingOrEnded;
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
