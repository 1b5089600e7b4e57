/*
 * Stands in for the audio player: replacing the item, play and pause each append a line to calls
 * in arrival order, and the volume is a plain number that setVolume writes and volume returns. The
 * test raises the player's signals itself through the helpers, so a controller's reactions can be
 * checked one step at a time.
 */
#pragma once

#include "platform/AudioPlayer.h"

#include <QStringList>
#include <memory>

// Records what the player is asked to do; the test emits its signals.
class FakeAudioPlayer : public AudioPlayer
{
  public:
    using AudioPlayer::AudioPlayer;

    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override
    {
        current = std::move(item);
        // A null item is logged as "replace " followed by an empty URL.
        calls << QStringLiteral("replace %1").arg(current ? current->url().toString() : QString());
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void setVolume(double level) override { currentVolume = level; }
    double volume() const override { return currentVolume; }

    void startAudio() { emit audioStarted(); }
    // The desktop's mixer moves the stream's volume at the sound server.
    void mixerSets(double level)
    {
        // Stored before the signal so that a handler reading volume() sees the new level.
        currentVolume = level;
        emit volumeChanged(level);
    }
    void fail(const QString& description,
              bool recoverable = true,
              PlaybackFailure::Cause cause = PlaybackFailure::Cause::ConnectionLost)
    {
        emit playbackFailed(PlaybackFailure{description, recoverable, cause});
    }
    void findCause(PlaybackFailure::Cause cause) { emit failureCauseFound(cause); }

    QStringList calls;
    std::shared_ptr<PlayerItem> current;
    double currentVolume = 1.0;
};
