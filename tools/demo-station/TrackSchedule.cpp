/*
 * Holds the fixed play list and the arithmetic that maps a time since launch, in milliseconds or
 * in samples, to the slot on air. Slot numbers keep growing, and they wrap onto the list only when
 * the track is looked up.
 */
#include "TrackSchedule.h"

#include <array>

namespace demostation {

std::span<const DemoTrack> demoTracks()
{
    // Tones a minor third apart (220 Hz * 2^(n/4)), so neighbours are easy to tell apart by ear
    // and by a frequency estimate. The names exercise '&' and letters outside ASCII.
    static const std::array<DemoTrack, 8> tracks{{
        {QStringLiteral("The Coconut Drifters"), QStringLiteral("Low Tide Lullaby"), 220},
        {QStringLiteral("Sandy & The Sunsets"), QStringLiteral("Flip-Flop Boogie"), 262},
        {QStringLiteral("Café Hibiscus"), QStringLiteral("Mañana en la Playa"), 311},
        {QStringLiteral("Palmtree Parade"), QStringLiteral("Hammock Season"), 370},
        {QStringLiteral("Los Pelícanos"), QStringLiteral("Salty Air Serenade"), 440},
        {QStringLiteral("Marina Breeze"), QStringLiteral("Sunscreen Symphony"), 523},
        {QStringLiteral("Tiki Torch Trio"), QStringLiteral("Lagoon Lights"), 622},
        {QStringLiteral("DJ Strandgut"), QStringLiteral("Beach Ball Boogaloo"), 740},
    }};
    return tracks;
}

const DemoTrack& TrackSlot::track() const
{
    const auto tracks = demoTracks();
    // Slot 8 wraps to the first of the eight tracks. Slot numbers from the schedule are never
    // negative, because it clamps negative times to 0.
    return tracks[static_cast<std::size_t>(number) % tracks.size()];
}

TrackSchedule::TrackSchedule(int trackLengthSeconds)
    : m_trackLengthSeconds(qMax(1, trackLengthSeconds))
{
}

TrackSlot TrackSchedule::slotAtMs(qint64 msSinceLaunch) const
{
    const qint64 lengthMs = qint64(m_trackLengthSeconds) * 1000;
    // For example, 75500 ms with 30-second tracks gives slot 2, which started at 60000 ms.
    const qint64 number = qMax<qint64>(0, msSinceLaunch) / lengthMs;
    return {number, number * lengthMs};
}

TrackSlot TrackSchedule::slotAtSample(qint64 sample, int sampleRate) const
{
    // Gives the same boundaries counted in samples. With one-second tracks at 44100 Hz, sample
    // 44100 begins slot 1 with a start of 1000 ms, matching slotAtMs(1000).
    const qint64 number = qMax<qint64>(0, sample) / (qint64(m_trackLengthSeconds) * sampleRate);
    return {number, number * qint64(m_trackLengthSeconds) * 1000};
}

} // namespace demostation
