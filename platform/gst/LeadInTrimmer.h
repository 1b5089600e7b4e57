#pragma once

#include <cstdint>
#include <functional>
#include <gst/gst.h>

// Leaves out the digital silence a run's decoded audio begins with, up to 150 ms, and plays the
// audio after it as from the run's start. Every buffer it lets through is told to `kept` with its
// duration, on the streaming thread that carries it; left-out silence is not told.
class LeadInTrimmer
{
  public:
    using Kept = std::function<void(GstPad* pad, std::uint64_t nanoseconds)>;

    explicit LeadInTrimmer(Kept kept)
        : m_kept(std::move(kept))
    {
    }

    // Trims the decoded audio leaving this pad, from now on.
    void trim(GstPad* pad);
    // Starts over for a new run; only while no audio flows (the pipeline is stopped).
    void restart();

  private:
    static GstPadProbeReturn onDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer trimmer);

    const Kept m_kept;
    // Only the one streaming thread of the decoded audio uses these during a run.
    bool m_leadingIn = true;
    std::uint64_t m_leftOut = 0;                      // nanoseconds of silence left out
    GstClockTime m_leftOutFrom = GST_CLOCK_TIME_NONE; // where that silence began
};
