#pragma once

#include "platform/AudioPlayer.h"
#include "player/Timer.h"

#include <QObject>
#include <functional>
#include <memory>

// Brings the stream back when it drops while the listener wants it to play: each recoverable
// failure restarts it after a back-off; a fatal one stops retrying and says so in one line on
// standard output. It never changes what the listener asked for.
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

  private:
    void onFailure(const PlaybackFailure& failure);
    void onAudioStarted();

    std::function<void()> m_restart;
    Jitter m_jitter;
    std::unique_ptr<Timer> m_retry;
    std::unique_ptr<Timer> m_steady;
    int m_attempt = 0;
    bool m_wanted = true;
};
