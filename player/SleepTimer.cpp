/*
 * Counts down whole minutes on a repeating timer, then lowers the player's volume in steps over
 * the last kSleepFade and emits timeUp. At one minute left the minute timer stops and m_fadeStart
 * waits 1min - kSleepFade, so the fade ends just as that minute does. Both cancel and end give the
 * stored volume back to the player.
 */
#include "player/SleepTimer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFadeStep = 250ms;
// With 30 s and 250 ms steps, this is 120 steps.
constexpr int kFadeSteps = int(kSleepFade / kFadeStep);

} // namespace

SleepTimer::SleepTimer(AudioPlayer& player,
                       const Volume& volume,
                       const TimerFactory& timers,
                       QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_volume(volume)
    , m_minutes(timers("sleep timer"))
    , m_fadeStart(timers("sleep fade start"))
    , m_fade(timers("sleep fade"))
{
    connect(m_minutes.get(), &Timer::timeout, this, &SleepTimer::minutePassed);
    connect(m_fadeStart.get(), &Timer::timeout, this, [this] { m_fade->start(kFadeStep, true); });
    connect(m_fade.get(), &Timer::timeout, this, &SleepTimer::fadeStep);
}

SleepTimer::~SleepTimer() = default;

void SleepTimer::start(std::chrono::minutes duration)
{
    cancel();
    if (duration <= 0min)
        return;
    m_duration = duration;
    m_minutesLeft = int(duration.count());
    m_minutes->start(1min, true);
    // The last minute is the one the fade ends.
    if (*m_minutesLeft == 1)
        m_fadeStart->start(1min - kSleepFade, false);
    emit minutesLeftChanged(m_minutesLeft);
}

void SleepTimer::cancel()
{
    if (!isRunning())
        return;
    m_minutes->stop();
    m_fadeStart->stop();
    const bool faded = m_fadeSteps > 0;
    m_fade->stop();
    m_fadeSteps = 0;
    m_minutesLeft.reset();
    m_duration = 0min;
    // Only a fade that has taken a step changed the player's volume, so only then is it given
    // back.
    if (faded)
        m_player.setVolume(m_volume.level());
    emit minutesLeftChanged(std::nullopt);
}

void SleepTimer::minutePassed()
{
    if (*m_minutesLeft <= 1)
        return; // the fade ends the last one
    --*m_minutesLeft;
    if (*m_minutesLeft == 1) {
        m_minutes->stop();
        // With 3 minutes: after one minute 2 are left, after two minutes 1. The fade then starts
        // 30 s later and ends at three minutes.
        m_fadeStart->start(1min - kSleepFade, false);
    }
    emit minutesLeftChanged(m_minutesLeft);
}

void SleepTimer::fadeStep()
{
    ++m_fadeSteps;
    if (m_fadeSteps < kFadeSteps) {
        // Read at each step: the listener may turn the volume meanwhile.
        m_player.setVolume(m_volume.level() * (kFadeSteps - m_fadeSteps) / kFadeSteps);
        return;
    }
    end();
}

void SleepTimer::end()
{
    m_player.setVolume(0.0);
    m_fade->stop();
    emit timeUp();
    // A pause cancels the timer, which gives the volume back; without one, this does.
    cancel();
}
