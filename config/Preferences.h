#pragma once

#include <QVariant>
#include <optional>

// The listener's own settings, as keys of the user defaults. Each is registered with its default
// at launch; the listener's stored value wins.

// Whether a new track is announced with a desktop notification (a bool, true by default).
inline constexpr char kNotifyOnNewTrackKey[] = "NotifyOnNewTrack";
// Whether the tracks that go on air are kept in the history (a bool, true by default).
inline constexpr char kKeepHistoryKey[] = "KeepHistory";
// The playback volume as a slider shows it, 0.0 to 1.0 (a double, 1.0 by default).
inline constexpr char kVolumeKey[] = "Volume";

// A boolean setting as people write it by hand: no, off, 0 and false are false, and yes, on, 1
// and true are true, in any case; nothing for anything else (the default then holds).
std::optional<bool> readBooleanSetting(const QVariant& value);
