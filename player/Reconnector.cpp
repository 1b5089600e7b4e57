/*
 * Restarts playback after failures while it is wanted, with delays drawn from m_backoff. The
 * player's signals drive it: playbackFailed schedules one retry on m_retry, and audioStarted
 * clears the trouble and starts m_steady, whose timeout marks the audio steady. retrySoon shortens
 * a pending retry or keeps its spread for the next failure, and setWanted resets all of this
 * shared state.
 */
#include "player/Reconnector.h"

#include "config/Logging.h"
#include "player/Diagnostics.h"

#include <QRandomGenerator>

Reconnector::Reconnector(AudioPlayer& player,
                         std::function<void()> restart,
                         const TimerFactory& timers,
                         Backoff::Random random,
                         QObject* parent)
    : QObject(parent)
    , m_restart(std::move(restart))
    , m_backoff(random ? std::move(random) : Backoff::Random([] {
        return QRandomGenerator::global()->generateDouble();
    }))
    , m_retry(timers("retry"))
    , m_steady(timers("steady audio"))
{
    connect(m_retry.get(), &Timer::timeout, this, [this] {
        qCDebug(lcPlayer) << "reconnecting";
        m_restart();
    });
    connect(m_steady.get(), &Timer::timeout, this, [this] { m_steadyAudio = true; });
    connect(&player, &AudioPlayer::playbackFailed, this, &Reconnector::onFailure);
    connect(&player, &AudioPlayer::audioStarted, this, &Reconnector::onAudioStarted);
    // Only what is said changes: the retry keeps its time.
    connect(&player, &AudioPlayer::failureCauseFound, this, [this](PlaybackFailure::Cause cause) {
        if (!m_trouble.isEmpty())
            setTrouble(m_trouble, cause);
    });
}

Reconnector::~Reconnector() = default;

void Reconnector::setWanted(bool wanted)
{
    m_wanted = wanted;
    m_retry->stop();
    m_steady->stop();
    m_backoff.restart();
    m_audioSinceFailure = false;
    m_steadyAudio = false;
    m_mendedSpread.reset();
    setTrouble(QString());
}

void Reconnector::retrySoon(std::chrono::milliseconds spread)
{
    if (!m_wanted)
        return;
    m_backoff.restart();
    // A pending retry moves to a draw within spread. With none pending and no audio yet from the
    // attempt under way, the spread waits in m_mendedSpread for that attempt's failure. Once audio
    // has come, nothing is kept.
    if (m_retry->isActive())
        retryWithin(spread);
    else if (!m_audioSinceFailure)
        m_mendedSpread = spread;
}

void Reconnector::retryWithin(std::chrono::milliseconds spread)
{
    const std::chrono::milliseconds delay = m_backoff.drawBelow(spread);
    qCDebug(lcPlayer) << "retrying within" << delay.count() << "ms";
    // A draw of zero restarts now, and the timer is stopped first so that an older timeout cannot
    // restart a second time.
    if (delay.count() > 0) {
        m_retry->start(delay, false);
        return;
    }
    m_retry->stop();
    m_restart();
}

void Reconnector::onFailure(const PlaybackFailure& failure)
{
    m_steady->stop();
    // One pending retry at a time: it replaces the item, so there is never a second pipeline.
    if (!m_wanted || m_retry->isActive())
        return;
    // Only the first failure of a stretch is written out; later ones only update the trouble.
    if (m_trouble.isEmpty())
        writeLine(failure.description);
    setTrouble(failure.description, failure.cause);

    std::chrono::milliseconds delay(0);
    // A kept spread is used first. Steady audio gives zero delay with the back-off reset.
    // Otherwise the back-off grows, guided by whether the failure is unrecoverable and whether the
    // attempt gave no audio.
    if (m_mendedSpread) {
        delay = m_backoff.drawBelow(*m_mendedSpread);
        m_mendedSpread.reset();
    } else if (m_steadyAudio) {
        m_backoff.restart();
    } else {
        delay = m_backoff.next(!failure.recoverable, !m_audioSinceFailure);
    }
    qCDebug(lcPlayer) << "playback failed:" << failure.description
                      << (failure.recoverable ? "(recoverable)" : "(rarely mended soon)")
                      << "- next attempt in" << delay.count() << "ms";
    m_audioSinceFailure = false;
    m_steadyAudio = false;
    // Even a zero delay goes through the timer, so isActive stays true and failures reported
    // before the restart are ignored.
    m_retry->start(delay, false);
}

void Reconnector::onAudioStarted()
{
    m_audioSinceFailure = true;
    m_mendedSpread.reset();
    m_steady->start(kSteadyAudio, false);
    setTrouble(QString());
}

void Reconnector::setTrouble(const QString& description, PlaybackFailure::Cause cause)
{
    if (description == m_trouble && cause == m_troubleCause)
        return;
    m_trouble = description;
    m_troubleCause = cause;
    emit trouble(m_trouble, m_troubleCause);
}
