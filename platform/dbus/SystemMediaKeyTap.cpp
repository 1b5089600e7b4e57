/*
 * Builds this process's media-key tap: an MprisMediaKeyTap on the session bus, given an X11
 * play/pause grab and the application's calls.
 */
#include "platform/dbus/SystemMediaKeyTap.h"

#include "platform/dbus/MprisMediaKeyTap.h"
#include "platform/x11/X11MediaKeyGrab.h"

std::unique_ptr<MediaKeyTap> makeSystemMediaKeyTap(MediaKeyDelegate* delegate,
                                                   MprisApplicationCalls calls)
{
    return std::make_unique<MprisMediaKeyTap>(delegate, QDBusConnection::sessionBus(),
                                              X11MediaKeyGrab::create().release(),
                                              std::move(calls));
}
