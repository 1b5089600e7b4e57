#pragma once

// What the desktop shows of the application, from one place.
inline constexpr char kApplicationName[] = "Palmora";
// The desktop-file and icon name, also the application's name for settings and the bus.
inline constexpr char kApplicationId[] = "palmora";
// Registered as true at every launch: an exception escaping an event handler ends the process
// through the crash reporter. A value the user has set wins.
inline constexpr char kCrashOnExceptionsKey[] = "NSApplicationCrashOnExceptions";
