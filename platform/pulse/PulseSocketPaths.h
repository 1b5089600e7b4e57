#pragma once

#include <QStringList>

// Where libpulse finds the sound server's local socket, from the environment it reads: the local
// entries of PULSE_SERVER ("unix:/path", "/path", either after a "{machine id}"), when it is set;
// else "native" in PULSE_RUNTIME_PATH, or in XDG_RUNTIME_DIR's "pulse" folder. Remote servers
// (tcp:, a host name) have no socket here, and nothing is listed for them.
QStringList pulseSocketPaths(const QString& pulseServer,
                             const QString& pulseRuntimePath,
                             const QString& xdgRuntimeDir);
