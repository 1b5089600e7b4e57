#pragma once

// What the desktop shows of the application, from one place.
inline constexpr char kApplicationName[] = "Palmora";
// The desktop-file and icon name, also the application's name for settings and the bus.
inline constexpr char kApplicationId[] = "palmora";
// The application's one instance in a desktop session: its name and object on the session bus.
inline constexpr char kInstanceBusName[] = "fm.palmora.Palmora";
inline constexpr char kInstanceObjectPath[] = "/fm/palmora/Palmora";
