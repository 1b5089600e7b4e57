#pragma once

#include "platform/AudioPlayer.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <optional>

// The share of a 0.0 to 1.0 volume one step of the mouse wheel moves it.
inline constexpr double kVolumeStep = 0.05;

// A volume clamped to 0.0 to 1.0; a value that is not a number counts as none (nullopt).
std::optional<double> clampedVolume(double volume);
// The volume `steps` steps of kVolumeStep away (up when positive), on the steps' grid: a volume
// between two steps moves to the next one in that direction first. Clamped to 0.0 to 1.0.
double steppedVolume(double volume, int steps);

// The listener's playback volume, 0.0 to 1.0 as a slider shows it: kept in the user defaults
// under kVolumeKey (1.0 unless the listener set another), given to the player at once and on each
// change, and announced when it changes, whoever changed it. The sound server's mixer is one of
// them: a volume it sets for the stream (above 1.0 too) is taken as it is, kept and announced.
class Volume : public QObject
{
    Q_OBJECT

  public:
    // Registers the default and gives the stored volume to the player.
    Volume(AudioPlayer& player, UserDefaults& defaults, QObject* parent = nullptr);

    double level() const { return m_level; }
    // Clamped to 0.0 to 1.0; a value that is not a number is ignored.
    void setLevel(double level);
    // What a turn of the mouse wheel does: steps of kVolumeStep, up when positive.
    void stepBy(int steps);

  signals:
    void changed(double level);

  private:
    void take(double level);

    AudioPlayer& m_player;
    UserDefaults& m_defaults;
    double m_level = 1.0;
};
