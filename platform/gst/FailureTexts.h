#pragma once

#include <QString>

// What the player says when a stream stops or cannot start; its owner passes these on to the
// listener.
namespace failureText {

inline QString streamEnded()
{
    return QStringLiteral("The stream ended.");
}

inline QString noAudioFor(double seconds)
{
    return QStringLiteral("No audio came for %1 s.").arg(seconds);
}

inline QString notAStreamAddress(const QString& address)
{
    return QStringLiteral("Not a stream address: %1").arg(address);
}

inline QString couldNotStart()
{
    return QStringLiteral("The stream could not be started.");
}

} // namespace failureText
