#include "player/Reconnector.h"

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
    , m_retry(timers())
    , m_steady(timers())
{
    connect(m_retry.get(), &Timer::timeout, this, [this] { m_restart(); });
    connect(m_steady.get(), &Timer::timeout, this, [this] { m_attempt = 0; });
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
    if (!failure.recoverable) {
        // A failure at the start has had its line already.
        if (!failure.atStart)
            writeLine(QStringLiteral("Playback stopped: %1").arg(failure.description));
        return;
    }
    m_retry->start(backoffDelay(m_attempt, m_jitter()), false);
    ++m_attempt;
}

void Reconnector::onAudioStarted()
{
    m_steady->start(kSteadyAudio, false);
}
