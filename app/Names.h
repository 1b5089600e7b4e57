#pragma once

// What the desktop shows of the application, from one place.
inline constexpr char kApplicationName[] = "Palmora";
// The application's name for settings, the bus and its windows' class (the desktop id is in
// config/AppId.h).
inline constexpr char kApplicationId[] = "palmora";
