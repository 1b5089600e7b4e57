#include "player/Reconnector.h"

#include "config/Logging.h"
#include "player/Backoff.h"
#include "player/Diagnostics.h"

#include <QRandomGenerator>

Reconnector::Reconnector(AudioPlayer& player,
                         std::function<void()> restart,
                         const TimerFactory& timers,
                         Jitter jitter,
                         QObject* parent)
    : QObject(parent)
    , m_restart(std::move(restart))
    , m_jitter(jitter ? std::move(jitter)
                      : Jitter([] { return QRandomGenerator::global()->generateDouble(); }))
    , m_retry(timers("retry"))
    , m_steady(timers("steady audio"))
{
    connect(m_retry.get(), &Timer::timeout, this, [this] {
        qCDebug(lcPlayer) << "reconnecting, attempt" << m_attempt;
        m_restart();
    });
    connect(m_steady.get(), &Timer::timeout, this, [this] { m_steadyAudio = true; });
    connect(&player, &AudioPlayer::playbackFailed, this, &Reconnector::onFailure);
    connect(&player, &AudioPlayer::audioStarted, this, &Reconnector::onAudioStarted);
}

Reconnector::~Reconnector() = default;

void Reconnector::setWanted(bool wanted)
{
    m_wanted = wanted;
    m_retry->stop();
    m_steady->stop();
    m_attempt = 0;
    m_audioSinceFailure = false;
    m_steadyAudio = false;
    setTrouble(QString());
}

void Reconnector::retryNow()
{
    if (!m_retry->isActive())
        return;
    m_retry->stop();
    m_attempt = 0;
    m_restart();
}

void Reconnector::onFailure(const PlaybackFailure& failure)
{
    m_steady->stop();
    // One pending retry at a time: it replaces the item, so there is never a second pipeline.
    if (!m_wanted || m_retry->isActive())
        return;
    if (m_trouble.isEmpty())
        writeLine(failure.description);
    setTrouble(failure.description, failure.cause);

    std::chrono::milliseconds delay = kSlowRetry;
    if (failure.recoverable) {
        if (m_steadyAudio) {
            m_attempt = 0;
            delay = std::chrono::milliseconds(0);
        } else {
            delay = backoffDelay(m_attempt, m_jitter());
            // An attempt that gave some audio is no reason to wait longer next time.
            if (!m_audioSinceFailure)
                ++m_attempt;
        }
    }
    qCDebug(lcPlayer) << "playback failed:" << failure.description
                      << (failure.recoverable ? "(recoverable)" : "(not recoverable)")
                      << "- next attempt in" << delay.count() << "ms";
    m_audioSinceFailure = false;
    m_steadyAudio = false;
    m_retry->start(delay, false);
}

void Reconnector::onAudioStarted()
{
    m_audioSinceFailure = true;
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
