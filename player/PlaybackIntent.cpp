/*
 * Keeps the listener's wish to play in m_isPlaying and makes the player and the reconnector follow
 * it. Each change tells the reconnector whether failures are retried, then streams a fresh item or
 * pauses.
 */
#include "player/PlaybackIntent.h"

#include "config/Logging.h"
#include "config/PrintedText.h"

PlaybackIntent::PlaybackIntent(AudioPlayer& player,
                               QUrl streamURL,
                               const TimerFactory& timers,
                               Backoff::Random random,
                               QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_streamURL(std::move(streamURL))
    , m_reconnector(
          player, [this] { stream(m_streamURL); }, timers, std::move(random))
{
    connect(&m_reconnector, &Reconnector::trouble, this, &PlaybackIntent::trouble);
    connect(&m_player, &AudioPlayer::bufferingChanged, this, &PlaybackIntent::buffering);
    connect(&player, &AudioPlayer::streamTitle, this, &PlaybackIntent::streamTitle);
}

PlaybackIntent::~PlaybackIntent() = default;

void PlaybackIntent::stream(const QUrl& address)
{
    qCDebug(lcPlayer) << "streaming" << redactedUrl(address);
    m_song = std::make_shared<PlayerItem>(address);
    m_player.replaceCurrentItem(m_song);
    m_player.play();
}

void PlaybackIntent::networkBack()
{
    m_reconnector.retrySoon(kNetworkBackSpread);
}

void PlaybackIntent::soundOutputBack()
{
    m_reconnector.retrySoon(std::chrono::milliseconds(0));
}

void PlaybackIntent::stopForSleep()
{
    m_reconnector.setWanted(false);
    if (m_isPlaying)
        m_player.pause();
}

void PlaybackIntent::restartAtLivePoint()
{
    // Turns back on the retries that stopForSleep turned off, but only when the wish is to play.
    m_reconnector.setWanted(m_isPlaying);
    if (m_isPlaying)
        stream(m_streamURL);
}

void PlaybackIntent::play()
{
    // m_isPlaying starts true, so the first play() streams without toggling and emits no
    // playingChanged; after a pause it toggles and emits.
    if (!m_isPlaying)
        toggle();
    else if (!m_song)
        stream(m_streamURL);
}

void PlaybackIntent::toggle()
{
    m_isPlaying = !m_isPlaying;
    qCDebug(lcPlayer) << (m_isPlaying ? "the listener plays" : "the listener pauses");
    m_reconnector.setWanted(m_isPlaying);
    if (m_isPlaying)
        stream(m_streamURL);
    else
        m_player.pause();
    // Emitted in both directions, after the player has been told to stream or pause.
    emit playingChanged(m_isPlaying);
}
