#pragma once

#include "platform/gst/GstAudioPlayer.h"
#include "platform/qt/SettingsUserDefaults.h"
#include "player/PlaybackIntent.h"
#include "player/Volume.h"

#include <QUrl>

// What plays the station: the listener's defaults, the player, the volume it plays at from the
// first sample, and the listener's wish to play, which the player follows and which brings the
// stream back when it fails. Made first in a launch, before the application object and the
// display exist, and needs Qt Core alone; the shell (the player screen, the tray item, the media
// controls) shows it and toggles it.
class StationPlayback
{
  public:
    explicit StationPlayback(const QUrl& streamURL);

    // Returns once the stream that intent.play() started sounds or has failed, or after a moment
    // at most: a station that sends no backlog on connecting takes that long.
    void waitForSound();

    SettingsUserDefaults defaults;
    GstAudioPlayer player;
    Volume volume;
    PlaybackIntent intent;
};
