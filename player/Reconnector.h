#pragma once

#include "platform/AudioPlayer.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Brings the stream back when it drops while the listener wants it to play: each recoverable
// failure restarts it after a back-off; a fatal one stops retrying and says so in one line on
// standard output. It never changes what the listener asked for.
class Reconnector : public QObject
{
    Q_OBJECT

  public:
    Reconnector(AudioPlayer& player, std::function<void()> restart, QObject* parent = nullptr);

    // The listener's wish. Pausing cancels a pending retry; resuming starts the schedule afresh.
    void setWanted(bool wanted);

    // Test hooks: the jitter source (0 to 1) and the steady-audio time.
    void setJitter(std::function<double()> jitter) { m_jitter = std::move(jitter); }
    void setSteadyInterval(std::chrono::milliseconds interval) { m_steady.setInterval(interval); }
    bool isRetryPending() const { return m_retry.isActive(); }
    int attempt() const { return m_attempt; }

  private:
    void onFailure(const PlaybackFailure& failure);
    void onAudioStarted();

    std::function<void()> m_restart;
    std::function<double()> m_jitter;
    QTimer m_retry;
    QTimer m_steady;
    int m_attempt = 0;
    bool m_wanted = true;
};
