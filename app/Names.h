#pragma once

// What the desktop shows of the application, from one place.
inline constexpr char kApplicationName[] = "Palmora";
// The desktop-file and icon name, also the application's name for settings and the bus.
inline constexpr char kApplicationId[] = "palmora";
