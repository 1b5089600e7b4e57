#pragma once

#include "app/ShellEntry.h"

#include <filesystem>

// The shell module. The launcher links only what it takes to claim the instance and start the
// stream (Qt Core, GIO, GStreamer), so that the stream starts before the dynamic loader has set up
// the display and widget libraries, which the module brings.
//
// The module lies at the same place relative to the executable in the build tree as installed
// (PALMORA_SHELL_FROM_BINARY). Its path, or empty when it is not there; what is missing is told on
// standard error. Looked for before anything starts, so that a broken installation opens nothing.
std::filesystem::path findShellModule();
// Loads the module and runs its shell; what it returns, or 1 when the module cannot be loaded
// (told on standard error).
int runShell(const std::filesystem::path& module, ShellLaunch& launch);
