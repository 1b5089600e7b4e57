#pragma once

#include "app/ShellEntry.h"

// Loads the shell module and runs it. The launcher links only what it takes to claim the
// instance and start the stream (Qt Core, GIO, GStreamer), so that the stream starts before the
// dynamic loader has set up the display and widget libraries, which the shell module brings.
// The module is found beside the executable in the build tree's and the installation's layout
// alike (PALMORA_SHELL_FROM_BINARY). A module that cannot be loaded is reported on standard error
// and ends the process with status 1.
int runShell(ShellLaunch& launch);
