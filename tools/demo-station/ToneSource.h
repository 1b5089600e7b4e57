#pragma once

#include "TrackSchedule.h"

#include <QtGlobal>
#include <span>

namespace demostation {

// The station's audio before encoding: interleaved stereo 16-bit samples at 44.1 kHz, a sine at
// the tone of the track on air (per the schedule, counted in samples from launch) with a gentle
// two-beats-a-second pulse. The phase runs on across track changes, so a change does not click.
class ToneSource
{
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    explicit ToneSource(TrackSchedule schedule);

    // Fills `interleaved` (a whole number of stereo frames) with the next samples.
    void fill(std::span<qint16> interleaved);
    qint64 position() const { return m_position; }

  private:
    TrackSchedule m_schedule;
    qint64 m_position = 0;
    double m_phase = 0.0;
};

} // namespace demostation
