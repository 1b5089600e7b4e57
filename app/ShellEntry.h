#pragma once

class SessionInstance;
class StationPlayback;
struct Config;

// What the launcher hands the shell once it has claimed the session's instance and started the
// station's stream: everything the shell needs to build the rest of the application and run it.
struct ShellLaunch
{
    int& argc; // the application object keeps a reference
    char** argv;
    const Config& config;
    SessionInstance& instance;
    StationPlayback& playback;
};

// The shell: the display, the window, the tray icon and the event loop, in a module of its own
// (see ShellModule.h). Returns the process's exit status.
using ShellMain = int (*)(ShellLaunch& launch);
inline constexpr char kShellMainSymbol[] = "palmoraShellMain";
