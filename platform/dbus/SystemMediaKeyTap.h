#pragma once

#include "platform/MediaKeyTap.h"
#include "platform/dbus/MprisMediaKeyTap.h"

#include <memory>

// The desktop's media keys for this process: the MPRIS service on the session bus (with the
// application's Raise and Quit) and, on an X11 desktop where nothing else routes the play/pause
// key, a grab of that key.
std::unique_ptr<MediaKeyTap> makeSystemMediaKeyTap(MediaKeyDelegate* delegate,
                                                   MprisApplicationCalls calls = {});
