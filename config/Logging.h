#pragma once

#include <QLoggingCategory>

// Palmora's diagnostics, one category per area, all named palmora.<area>. Each shows warnings
// only, so a listener's terminal stays quiet; QT_LOGGING_RULES turns on more, for example
// QT_LOGGING_RULES="palmora.*.debug=true". The lines Palmora prints for the listener (the
// playback error, the no-tray notice) are not diagnostics and never go through these.

Q_DECLARE_LOGGING_CATEGORY(lcPlayer) // palmora.player: play, pause, reconnection
Q_DECLARE_LOGGING_CATEGORY(lcPoller) // palmora.poller: the now-playing status polls
Q_DECLARE_LOGGING_CATEGORY(lcDbus)   // palmora.dbus: MPRIS, notifications, the session
Q_DECLARE_LOGGING_CATEGORY(lcTray)   // palmora.tray: the status item, the popover, the display
Q_DECLARE_LOGGING_CATEGORY(lcUpdate) // palmora.update: the update check
Q_DECLARE_LOGGING_CATEGORY(lcAudio)  // palmora.audio: the GStreamer pipeline and its output
// palmora.history: the played tracks' database
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
