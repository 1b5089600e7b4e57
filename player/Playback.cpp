/*
 * Play and pause over a player held directly: toggle flips the wish and tells the reconnector
 * whether to retry. It then pauses or streams a fresh item, refreshes the button and signals the
 * change.
 */
#include "player/Diagnostics.h"
#include "player/MainViewController.h"
#include "player/MediaKey.h"
#include "player/Reconnector.h"

#include <QAbstractButton>

void MainViewController::stream(const QUrl& address)
{
    m_song = std::make_shared<PlayerItem>(address);
    m_player.replaceCurrentItem(m_song);
    m_player.play();
    // An error the player reports straight after play is written out as a line.
    if (const auto error = m_player.error())
        writeLine(*error);
}

void MainViewController::playPause(QObject* /*sender*/)
{
    toggle();
}

void MainViewController::mediaKeyTap(MediaKeyTap* /*tap*/, const MediaKeyEvent& event)
{
    if (isPlayPauseKeyDown(event.data1))
        toggle();
}

void MainViewController::toggle()
{
    if (m_isPlaying) {
        m_isPlaying = false;
        m_reconnector->setWanted(false);
        m_player.pause();
    } else {
        m_isPlaying = true;
        m_reconnector->setWanted(true);
        // A fresh item: playback resumes at the live point, not where it was paused.
        stream(m_services.config.streamURL);
    }
    updateBtn();
    emit playingChanged(m_isPlaying);
}

void MainViewController::updateBtn()
{
    m_playPauseBtn->setIcon(m_isPlaying ? m_pauseImage : m_playImage);
}
