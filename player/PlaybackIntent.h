#pragma once

#include "platform/AudioPlayer.h"
#include "player/Reconnector.h"
#include "player/Timer.h"

#include <QObject>
#include <QUrl>
#include <memory>

// The listener's wish to hear the station, and the player that follows it: a toggle pauses, or
// restarts the stream at the live point; a failure while the wish stands is retried. Only the
// listener changes the wish, never a failure.
class PlaybackIntent : public QObject
{
    Q_OBJECT

  public:
    PlaybackIntent(AudioPlayer& player,
                   QUrl streamURL,
                   const TimerFactory& timers,
                   Backoff::Random random = {},
                   QObject* parent = nullptr);
    ~PlaybackIntent() override;

    // True from the start: the station plays as soon as it is streamed.
    bool isPlaying() const { return m_isPlaying; }

    // Plays the address in a new item, so playback starts at the live point.
    void stream(const QUrl& address);
    void toggle();
    // The listener's wish is to play: the stream starts at the live point unless that wish is
    // already being followed (the stream started and not paused since).
    void play();

    // The network is back: a pending retry happens within a second, at a random moment in it.
    void networkBack();
    // The sound server, or an output of it, appeared: a pending retry happens now.
    void soundOutputBack();
    // The machine is about to sleep: the stream stops, so that nothing plays its old buffer on
    // waking, and no failure is retried meanwhile. The listener's wish stays as it is.
    void stopForSleep();
    // The machine woke: the old connection is dead, so a stream the listener wants starts afresh
    // at the live point.
    void restartAtLivePoint();

  signals:
    void playingChanged(bool playing);
    // What keeps the stream from playing while it is wanted ("" when nothing does), and what lies
    // behind it.
    void trouble(const QString& description, PlaybackFailure::Cause cause);
    // The stream ran dry and waits for more of it to come in (true), or plays on (false).
    void buffering(bool buffering);
    // The stream that plays says what is on air (AudioPlayer::streamTitle).
    void streamTitle(const QString& text);

  private:
    AudioPlayer& m_player;
    const QUrl m_streamURL;
    std::shared_ptr<PlayerItem> m_song;
    bool m_isPlaying = true;
    Reconnector m_reconnector;
};
