#pragma once

#include "platform/UserDefaults.h"

// Registered as true at every launch: an exception escaping an event handler ends the process
// through the crash reporter. A value the user has set wins.
inline constexpr char kCrashOnExceptionsKey[] = "NSApplicationCrashOnExceptions";

inline bool crashOnExceptions(const UserDefaults& defaults)
{
    return defaults.boolValue(QString::fromLatin1(kCrashOnExceptionsKey));
}
