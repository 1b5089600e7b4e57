/*
 * Generates the tone sample by sample, keeping the frame position and the phase across calls, so
 * consecutive fill() calls continue one waveform.
 */
#include "ToneSource.h"

#include <cmath>
#include <numbers>

namespace demostation {

namespace {

constexpr double kPeak = 0.5 * 32767.0;
constexpr double kPulseHz = 2.0;
// The pulse never drops to silence, so a zero-crossing frequency estimate stays on the tone.
constexpr double kPulseDepth = 0.35;

} // namespace

ToneSource::ToneSource(TrackSchedule schedule)
    : m_schedule(schedule)
{
}

void ToneSource::fill(std::span<qint16> interleaved)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // One pass per stereo frame; the i + 1 < size test leaves a trailing odd sample untouched.
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += kChannels, ++m_position) {
        const int toneHz = m_schedule.slotAtSample(m_position, kSampleRate).track().toneHz;
        const double seconds = double(m_position) / kSampleRate;
        // The gain swings between 0.65 at time 0, where the cosine is 1, and 1.0 a quarter second
        // later.
        const double pulse = 1.0 - kPulseDepth * (0.5 + 0.5 * std::cos(twoPi * kPulseHz * seconds));
        const auto sample = static_cast<qint16>(std::lround(kPeak * pulse * std::sin(m_phase)));
        interleaved[i] = sample;
        interleaved[i + 1] = sample;
        // The phase step uses this frame's tone, and fmod keeps the phase in [0, 2π).
        m_phase = std::fmod(m_phase + twoPi * toneHz / kSampleRate, twoPi);
    }
}

} // namespace demostation
