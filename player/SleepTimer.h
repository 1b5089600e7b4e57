#pragma once

#include "platform/AudioPlayer.h"
#include "player/Timer.h"
#include "player/Volume.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

// The sleep timer: counts the minutes down, fades the sound out over the last kSleepFade, then
// says the time is up (timeUp), for the player to pause as the listener would. The fade goes to
// the player alone, never to the stored volume, and the listener's volume comes back as soon as
// the timer ends or is cancelled, so the next play sounds as before.
class SleepTimer : public QObject
{
    Q_OBJECT

  public:
    SleepTimer(AudioPlayer& player,
               const Volume& volume,
               const TimerFactory& timers,
               QObject* parent = nullptr);
    ~SleepTimer() override;

    // Starts the count afresh.
    void start(std::chrono::minutes duration);
    // Stops it, the fade too; nothing happens when none runs.
    void cancel();

    bool isRunning() const { return m_minutesLeft.has_value(); }
    // The minutes still to go, the one under way counted whole; none when no timer runs.
    std::optional<int> minutesLeft() const { return m_minutesLeft; }
    // The timer's length as set; zero when none runs.
    std::chrono::minutes duration() const { return m_duration; }

  signals:
    // The minutes left changed, or the timer started or ended (none).
    void minutesLeftChanged(std::optional<int> minutes);
    // The sound has faded out: the player is to pause now.
    void timeUp();

  private:
    void minutePassed();
    void fadeStep();
    void end();

    AudioPlayer& m_player;
    const Volume& m_volume;
    std::unique_ptr<Timer> m_minutes;
    std::unique_ptr<Timer> m_fadeStart;
    std::unique_ptr<Timer> m_fade;
    std::optional<int> m_minutesLeft;
    std::chrono::minutes m_duration{0};
    int m_fadeSteps = 0; // steps of the fade taken so far
};

// How long the sound takes to fade out, at the end of the time set.
inline constexpr std::chrono::seconds kSleepFade{30};
// The choices the listener is offered, in minutes.
inline constexpr int kSleepTimerChoices[] = {15, 30, 45, 60, 90};
