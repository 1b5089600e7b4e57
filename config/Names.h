#pragma once

#include "config/AppId.h"

// The application's names, from one place: everything a user sees or a peer receives uses these.

// What the desktop shows of the application.
inline constexpr char kApplicationName[] = "Palmora";
// The program's short name: its executable, desktop entry and icon, its folder for settings and
// state, and the prefix of what it prints.
inline constexpr char kProgramName[] = "palmora";
// The player's well-known name on the session bus as a media player.
inline constexpr char kMprisBusName[] = "org.mpris.MediaPlayer2.palmora";
// The application's one instance in a desktop session: its object on the session bus, under the
// application id as its name.
inline constexpr char kInstanceObjectPath[] = "/fm/palmora/Palmora";
