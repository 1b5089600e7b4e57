#pragma once

#include "app/AppDelegate.h"
#include "config/Config.h"
#include "platform/crash/SignalCrashReporter.h"
#include "platform/dbus/DBusNotificationCenter.h"
#include "platform/dbus/SystemSessionEvents.h"
#include "platform/posix/TerminationSignals.h"
#include "platform/pulse/PulseSoundWatch.h"
#include "platform/qt/BoundedHttp.h"
#include "platform/qt/QtHttpClient.h"
#include "platform/update/AppcastUpdater.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xdg/XdgWorkspace.h"

#include <memory>

class Application;
class GstAudioPlayer;
class SessionInstance;
class StationPlayback;
class UserDefaults;
class Volume;

// The one place that chooses the real implementations: it builds them, the player screen's
// services and the application's delegate, and ties the delegate to the application's life:
// quitting, SIGTERM, SIGINT and SIGHUP all end it through the delegate's termination.
class CompositionRoot
{
  public:
    // The instance is this session's one Palmora: a later launch's request to show goes to the
    // delegate. The playback, made before the application, plays the station meanwhile.
    CompositionRoot(Application& application,
                    const Config& config,
                    SessionInstance& instance,
                    StationPlayback& playback);
    ~CompositionRoot();

    // Launching has finished: runs the delegate's launch steps once the station's stream has
    // started sounding, failed, or had a moment.
    void finishLaunching();

  private:
    // Runs the delegate's launch steps, once.
    void launch();

    SignalCrashReporter m_crashReporter;
    UserDefaults& m_defaults;
    GstAudioPlayer& m_player;
    // The listener's volume, stored in the defaults and given to the player from the start.
    Volume& m_volume;
    // What plays the station, made before the rest (see finishLaunching).
    const StationPlayback& m_playback;
    // One network manager for the status document and the update feed.
    BoundedHttp m_network;
    QtHttpClient m_http;
    DBusNotificationCenter m_notifications;
    XdgWorkspace m_workspace;
    std::unique_ptr<AppcastUpdater> m_updater; // none in a build without the update check
    XdgAutostart m_autostart;
    SystemSessionEvents m_sessionEvents;
    // The sound server's return and its new outputs, told as session events.
    PulseSoundWatch m_soundWatch;
    TerminationSignals m_terminationSignals;
    AppDelegate m_delegate;
    bool m_launched = false;
};
