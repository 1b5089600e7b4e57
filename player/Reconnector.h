#pragma once

#include "platform/AudioPlayer.h"
#include "player/Timer.h"

#include <QObject>
#include <functional>
#include <memory>

// Brings the stream back whenever it fails while the listener wants it to play, and never gives
// up. A failure that may mend soon is retried on a back-off (1 s, 2 s ... 30 s) that grows only
// while attempts fail without giving audio; a drop after steady audio is retried at once. Any
// other failure is retried every minute. The first failure of a stretch without audio is said in
// one line on standard output, and trouble() tells what is wrong until audio returns. It never
// changes what the listener asked for.
class Reconnector : public QObject
{
    Q_OBJECT

  public:
    using Jitter = std::function<double()>; // 0 to 1

    Reconnector(AudioPlayer& player,
                std::function<void()> restart,
                const TimerFactory& timers,
                Jitter jitter = {},
                QObject* parent = nullptr);
    ~Reconnector() override;

    // The listener's wish. Pausing cancels a pending retry; resuming starts the schedule afresh.
    void setWanted(bool wanted);
    // A pending retry happens now rather than at the end of its back-off (the network is back),
    // and the schedule starts afresh. Without one pending, nothing happens.
    void retryNow();

  signals:
    // What keeps the stream from playing ("" once it plays again, or when the wish is gone), and
    // what lies behind it.
    void trouble(const QString& description, PlaybackFailure::Cause cause);

  private:
    void onFailure(const PlaybackFailure& failure);
    void onAudioStarted();
    void setTrouble(const QString& description,
                    PlaybackFailure::Cause cause = PlaybackFailure::Cause::ConnectionLost);

    std::function<void()> m_restart;
    Jitter m_jitter;
    std::unique_ptr<Timer> m_retry;
    std::unique_ptr<Timer> m_steady;
    int m_attempt = 0;
    bool m_wanted = true;
    bool m_audioSinceFailure = false; // the last attempt gave audio
    bool m_steadyAudio = false;       // ...for at least kSteadyAudio
    QString m_trouble;
    PlaybackFailure::Cause m_troubleCause = PlaybackFailure::Cause::ConnectionLost;
};
