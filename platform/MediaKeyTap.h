#pragma once

#include <QString>
#include <QtGlobal>

// A media-key event as the system reports it: the key code in the upper 16 bits of data1, the key
// state (0x0A down, 0x0B up) in bits 8 to 15, and a repeat flag in bit 0.
struct MediaKeyEvent
{
    qint32 data1 = 0;
};

class MediaKeyTap;

// Receives media-key events, on the main thread.
class MediaKeyDelegate
{
  public:
    virtual ~MediaKeyDelegate() = default;
    virtual void mediaKeyTap(MediaKeyTap* tap, const MediaKeyEvent& event) = 0;
};

// Watches the system's media keys for one delegate, from start() until stop(). What the desktop
// shows of the player (playing or paused, the track) is kept current through the two setters.
class MediaKeyTap
{
  public:
    virtual ~MediaKeyTap() = default;
    virtual void startWatchingMediaKeys() = 0;
    virtual void stopWatchingMediaKeys() = 0;

    virtual void setPlaying(bool playing) = 0;
    virtual void setNowPlaying(const QString& title, const QString& artist) = 0;
};
