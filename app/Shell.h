#pragma once

class SessionInstance;
class StationPlayback;
struct Config;

// The shell around the station's playback: the display, the window, the tray icon and the media
// controls, built once the station sounds; runs the event loop. Returns the process's exit status.
int runShell(int& argc,
             char** argv,
             const Config& config,
             SessionInstance& instance,
             StationPlayback& playback);
