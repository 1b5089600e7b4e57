#pragma once

#include "platform/AudioPlayer.h"
#include "player/Backoff.h"
#include "player/Timer.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// Brings the stream back whenever it fails while the listener wants it to play, and never gives
// up. Every failure is retried on one back-off (see Backoff) that grows only while attempts fail
// without giving audio; a drop after steady audio is retried at once. The first failure of a
// stretch without audio is said in one line on standard output, and trouble() tells what is wrong
// until audio returns. It never changes what the listener asked for.
class Reconnector : public QObject
{
    Q_OBJECT

  public:
    Reconnector(AudioPlayer& player,
                std::function<void()> restart,
                const TimerFactory& timers,
                Backoff::Random random = {},
                QObject* parent = nullptr);
    ~Reconnector() override;

    // The listener's wish. Pausing cancels a pending retry; resuming starts the schedule afresh.
    void setWanted(bool wanted);
    // What kept the stream from playing may be mended (the network or the sound output is back):
    // a pending retry happens at a random moment within `spread` (at once for none) rather than
    // at the end of its back-off, and the schedule starts afresh. An attempt still under way is
    // left to finish; should it fail, it is retried the same way.
    void retrySoon(std::chrono::milliseconds spread);

  signals:
    // What keeps the stream from playing ("" once it plays again, or when the wish is gone), and
    // what lies behind it.
    void trouble(const QString& description, PlaybackFailure::Cause cause);

  private:
    void onFailure(const PlaybackFailure& failure);
    void onAudioStarted();
    void retryWithin(std::chrono::milliseconds spread);
    void setTrouble(const QString& description,
                    PlaybackFailure::Cause cause = PlaybackFailure::Cause::ConnectionLost);

    std::function<void()> m_restart;
    Backoff m_backoff;
    std::unique_ptr<Timer> m_retry;
    std::unique_ptr<Timer> m_steady;
    bool m_wanted = true;
    bool m_audioSinceFailure = false; // the last attempt gave audio
    bool m_steadyAudio = false;       // ...for at least kSteadyAudio
    // Something was mended while the attempt under way had not yet given audio.
    std::optional<std::chrono::milliseconds> m_mendedSpread;
    QString m_trouble;
    PlaybackFailure::Cause m_troubleCause = PlaybackFailure::Cause::ConnectionLost;
};
