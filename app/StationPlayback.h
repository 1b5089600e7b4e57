#pragma once

#include "platform/gst/GstAudioPlayer.h"
#include "platform/qt/SettingsUserDefaults.h"
#include "player/Volume.h"

#include <QUrl>

// What plays the station, made first in a launch, before the application object and the display
// exist: the listener's defaults, the player, and the volume it plays at from the first sample.
// The station's stream starts here (see GstAudioPlayer::startEarly); the player screen takes it
// over once the composition root has built it.
class StationPlayback
{
  public:
    explicit StationPlayback(const QUrl& streamURL);

    // Returns once the stream started here sounds or has failed, or after a moment at most.
    void waitForSound();

    SettingsUserDefaults defaults;
    GstAudioPlayer player;
    Volume volume;
    // Whether the stream was started here.
    const bool streamingEarly;
};
