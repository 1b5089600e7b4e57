#pragma once

#include "platform/gst/GstAudioPlayer.h"
#include "platform/qt/SettingsUserDefaults.h"
#include "player/Volume.h"

#include <QUrl>
#include <chrono>

// What plays the station, made first in a launch, before the application object and the display
// exist: the listener's defaults, the player, and the volume it plays at from the first sample.
// The station's stream starts here (see GstAudioPlayer::startEarly); the player screen takes it
// over once the composition root has built it.
class StationPlayback
{
  public:
    explicit StationPlayback(const QUrl& streamURL);

    // Returns once the stream started here sounds or has failed, or at soundAwaitedUntil.
    void waitForSound();
    // What is left until soundAwaitedUntil; zero once it has passed.
    std::chrono::milliseconds soundAwaitedFor() const;

    SettingsUserDefaults defaults;
    GstAudioPlayer player;
    Volume volume;
    // Whether the stream was started here.
    const bool streamingEarly;
    // Until when a launch waits for that stream's sound before it builds its window without.
    const std::chrono::steady_clock::time_point soundAwaitedUntil;
};
