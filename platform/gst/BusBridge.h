#pragma once

#include "platform/gst/BusForwarder.h"
#include "platform/gst/LeadInTrimmer.h"
#include "platform/gst/StartGate.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// What the pipeline's own threads share with the main thread, for one player: its bus messages
// (BusForwarder), the start of each run (StartGate), the trimmed lead-in of the decoded audio
// (LeadInTrimmer, whose kept audio counts towards the start's margin), and the count of buffers
// reaching the audio output. stopRun() begins a new run for all of them at once. Everything here
// may be called from any thread.
class BusBridge
{
  public:
    explicit BusBridge(QObject* receiver);

    // Routes the bus's messages to the receiver; call before the pipeline leaves NULL.
    void attach(GstBus* bus) { m_messages->attach(bus); }
    void detach(GstBus* bus) { m_messages->detach(bus); }
    // Counts the buffers that pass this pad.
    void countBuffers(GstPad* pad);
    std::uint64_t bufferCount() const { return m_buffers.load(std::memory_order_relaxed); }
    // See StartGate::hold.
    void holdData(GstPad* pad) { m_gate->hold(pad); }
    bool holding() const { return m_gate->holding(); }
    bool sinkWaiting() const { return m_gate->outputWaiting(); }
    // Trims the decoded audio leaving this pad and adds it to the run's total (see StartGate).
    void countDecodedAudio(GstPad* pad) { m_trimmer.trim(pad); }
    void setAudioAheadMargin(std::uint64_t nanoseconds) { m_gate->setMargin(nanoseconds); }
    bool audioAhead() const { return m_gate->audioAhead(); }
    void startWhenReady(GstElement* pipeline) { m_gate->openWhenReady(pipeline); }
    void startNow(GstElement* pipeline) { m_gate->openNow(pipeline); }
    bool playingAsked() const { return m_gate->playingAsked(); }

    // Waits until the pipeline of this run is playing, or has posted an error or its end, or for
    // `timeout`; whether it is playing.
    bool waitForSound(std::chrono::milliseconds timeout);
    // Stops `pipeline` (NULL), lets held data go and starts a new run, with no start of the old
    // run in between: messages of earlier runs are dropped from now on.
    void stopRun(GstElement* pipeline);

    std::uint64_t generation() const { return m_messages->generation(); }
    // The first error posted during the given run, if any.
    MessagePtr takeError(std::uint64_t generation) { return m_messages->takeError(generation); }

  private:
    void noteForSoundWait(GstMessage* message);
    void wakeWaiters();
    static GstPadProbeReturn onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer bridge);

    const std::shared_ptr<BusForwarder> m_messages;
    const std::shared_ptr<StartGate> m_gate;
    LeadInTrimmer m_trimmer;
    std::atomic<std::uint64_t> m_buffers{0};
    std::atomic<bool> m_playing{false}; // the pipeline has reached PLAYING in this run
    std::atomic<bool> m_ended{false};   // an error or the stream's end posted in this run
    std::mutex m_waitMutex;
    std::condition_variable m_playingOrEnded;
};
