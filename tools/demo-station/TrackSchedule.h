#pragma once

#include <QString>
#include <QtGlobal>
#include <span>

namespace demostation {

// One entry of the built-in play list: who plays what, and the tone the audio plays for it.
struct DemoTrack
{
    QString artist;
    QString song;
    int toneHz = 0;

    QString title() const { return artist + QStringLiteral(" - ") + song; }
};

// The built-in play list, played in order from launch and then repeated.
std::span<const DemoTrack> demoTracks();

// One turn on air: the number'th track since launch and when it started.
struct TrackSlot
{
    qint64 number = 0;
    qint64 startMs = 0;

    const DemoTrack& track() const;
};

// Which track is on air when. Every track plays for the same length; the first starts at launch.
// Times are counted from launch, in milliseconds or in audio samples, so the status document and
// the generated audio agree on the moment of each change.
class TrackSchedule
{
  public:
    explicit TrackSchedule(int trackLengthSeconds);

    int trackLengthSeconds() const { return m_trackLengthSeconds; }
    TrackSlot slotAtMs(qint64 msSinceLaunch) const;
    TrackSlot slotAtSample(qint64 sample, int sampleRate) const;

  private:
    int m_trackLengthSeconds;
};

} // namespace demostation
