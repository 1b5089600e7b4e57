#pragma once

#include "app/AppDelegate.h"
#include "app/ListenerTools.h"
#include "config/Config.h"
#include "platform/crash/SignalCrashReporter.h"
#include "platform/dbus/DBusNotificationCenter.h"
#include "platform/dbus/SystemSessionEvents.h"
#include "platform/posix/TerminationSignals.h"
#include "platform/pulse/PulseSoundWatch.h"
#include "platform/qt/BoundedHttp.h"
#include "platform/qt/QtHttpClient.h"
#include "platform/sql/SqlHistoryStore.h"
#include "platform/update/AppcastUpdater.h"
#include "platform/xdg/XdgAutostart.h"
#include "platform/xdg/XdgWorkspace.h"
#include "player/SaveFailureNotice.h"

#include <memory>

class Application;
class SessionInstance;
class SettingsUserDefaults;
class StationPlayback;

// The one place that chooses the real implementations: it builds them, the player screen's
// services and the application's delegate, and ties the delegate to the application's life:
// quitting, SIGTERM, SIGINT and SIGHUP all end it through the delegate's termination.
class CompositionRoot
{
  public:
    // The instance is this session's one Palmora: a later launch's request to show goes to the
    // delegate. The playback, made and started before the application, is what the player screen,
    // the tray item and the media controls show and toggle.
    CompositionRoot(Application& application,
                    const Config& config,
                    SessionInstance& instance,
                    StationPlayback& playback);
    ~CompositionRoot();

    // Launching has finished: runs the delegate's launch steps.
    void finishLaunching();

  private:
    SignalCrashReporter m_crashReporter;
    // What plays the station: the listener's defaults, the player, the volume, the wish to play.
    StationPlayback& m_playback;
    // One network manager for the status document and the update feed.
    BoundedHttp m_network;
    QtHttpClient m_http;
    DBusNotificationCenter m_notifications;
    SaveFailureNotice m_saveFailures;
    XdgWorkspace m_workspace;
    std::unique_ptr<AppcastUpdater> m_updater; // none in a build without the update check
    XdgAutostart m_autostart;
    SystemSessionEvents m_sessionEvents;
    // The sound server's return and its new outputs, told as session events.
    PulseSoundWatch m_soundWatch;
    TerminationSignals m_terminationSignals;
    // The tracks played and the likes, in the user's data folder, and what the listener does
    // with them and with the sleep timer.
    SqlHistoryStore m_history;
    ListenerTools m_listenerTools;
    AppDelegate m_delegate;
};
