#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <gst/gst.h>
#include <memory>
#include <mutex>

class BusForwarder;

// Holds a run's audio in front of the audio output until it can flow without a gap: once data
// waits at the output and enough decoded audio has come in (the margin), the held data goes and
// the pipeline is asked for PLAYING, once per run. That may happen on the pipeline's own threads,
// so the start never waits for a busy main thread. What it learns is told to the forwarder's
// receiver as application messages (kOutputWaiting, kAudioAhead, kPlayingAsked) and can be asked
// at any time; everything here may be called from any thread.
//
// Owned through a shared_ptr, which a queued opening holds.
class StartGate : public std::enable_shared_from_this<StartGate>
{
  public:
    using Task = std::function<void(GstElement* pipeline)>;
    // Runs `task` soon on a thread that is none of the pipeline's streaming threads.
    using Deferral = std::function<void(GstElement* pipeline, Task task)>;
    // GStreamer's own worker (gst_element_call_async).
    static void onWorker(GstElement* pipeline, Task task);

    explicit StartGate(std::shared_ptr<BusForwarder> messages, Deferral defer = &onWorker);

    // Holds the buffers arriving at this pad until the gate opens or the run stops. Events pass,
    // so the stream's format and tags still reach the elements that need them. The pad is kept
    // for later runs.
    void hold(GstPad* pad);
    // Whether data is being held in front of the pad.
    bool holding() const { return m_holdProbe.load() != 0; }
    static constexpr const char* kOutputWaiting = "palmora-output-waiting";
    // Whether the held pad has had data in this run.
    bool outputWaiting() const { return m_outputWaiting.load(); }

    // How much decoded audio a run needs before it opens; set before the pipeline leaves NULL.
    void setMargin(std::uint64_t nanoseconds) { m_margin = nanoseconds; }
    // Adds decoded audio that left `pad` to the run's total.
    void addDecoded(GstPad* pad, std::uint64_t nanoseconds);
    static constexpr const char* kAudioAhead = "palmora-audio-ahead";
    // Whether the run's total has reached the margin.
    bool audioAhead() const { return m_audioAhead.load(); }

    // Lets this run open on its own once the output waits and the margin is in.
    void openWhenReady(GstElement* pipeline);
    static constexpr const char* kPlayingAsked = "palmora-playing-asked";
    // Opens this run now, from the main thread, unless it has opened already.
    void openNow(GstElement* pipeline);
    // Whether PLAYING has been asked for in this run (not whether the pipeline has reached it).
    bool playingAsked() const { return m_playingAsked.load(); }

    // Stops `pipeline` (NULL) and lets held data go, with no opening of the old run in between,
    // and begins a new run: nothing of the old one counts from now on.
    void stop(GstElement* pipeline);

  private:
    void openIfReady();
    void open(GstElement* pipeline);
    void release();
    static GstPadProbeReturn onHeld(GstPad* pad, GstPadProbeInfo* info, gpointer gate);

    const std::shared_ptr<BusForwarder> m_messages;
    const Deferral m_defer;
    std::uint64_t m_margin = 0;
    GstPad* m_heldPad = nullptr; // owned by the pipeline, which outlives every run
    std::atomic<gulong> m_holdProbe{0};
    // Opening and stopping never overlap: an opening checks its run under it.
    std::mutex m_stateMutex;
    std::atomic<std::uint64_t> m_run{0};
    std::atomic<GstElement*> m_openOnItsOwn{nullptr}; // set while the run may open on its own
    std::atomic<bool> m_outputWaiting{false};
    std::atomic<std::uint64_t> m_decoded{0}; // nanoseconds of audio decoded in this run
    std::atomic<bool> m_audioAhead{false};
    std::atomic<bool> m_playingAsked{false};
};
