/*
 * Stands in for the media key tap: counts start and stop requests, keeps the playing flag and the
 * now-playing title and artist the desktop would show, and lets the test send a key event to the
 * delegate through press().
 */
#pragma once

#include "platform/MediaKeyTap.h"

// Counts starts and stops and keeps what the desktop would show; press() delivers an event.
class FakeMediaKeyTap : public MediaKeyTap
{
  public:
    explicit FakeMediaKeyTap(MediaKeyDelegate* tapDelegate = nullptr)
        : delegate(tapDelegate)
    {
    }

    void startWatchingMediaKeys() override { ++starts; }
    void stopWatchingMediaKeys() override { ++stops; }
    void setPlaying(bool isPlaying) override { playing = isPlaying; }
    void setNowPlaying(const QString& nowTitle, const QString& nowArtist) override
    {
        title = nowTitle;
        artist = nowArtist;
    }

    void press(qint32 data1)
    {
        // Without a delegate, a press is dropped.
        if (delegate)
            delegate->mediaKeyTap(this, MediaKeyEvent{data1});
    }

    MediaKeyDelegate* delegate;
    int starts = 0;
    int stops = 0;
    bool playing = false;
    QString title;
    QString artist;
};
