#pragma once

#include "app/AppDelegate.h"
#include "app/Storyboard.h"
#include "config/Config.h"
#include "platform/crash/SignalCrashReporter.h"
#include "platform/dbus/DBusNotificationCenter.h"
#include "platform/gst/GstAudioPlayer.h"
#include "platform/qt/QtHttpClient.h"
#include "platform/qt/SettingsUserDefaults.h"
#include "platform/update/AppcastUpdater.h"
#include "platform/xdg/XdgWorkspace.h"

#include <memory>

class Application;

// The one place that chooses the real implementations: it builds them, the player screen's
// storyboard and the application's delegate, and ties the delegate to the application's life.
class CompositionRoot
{
  public:
    CompositionRoot(Application& application, const Config& config);
    ~CompositionRoot();

    // Launching has finished: runs the delegate's launch steps.
    void finishLaunching();

  private:
    SettingsUserDefaults m_defaults;
    SignalCrashReporter m_crashReporter;
    GstAudioPlayer m_player;
    QtHttpClient m_http;
    DBusNotificationCenter m_notifications;
    XdgWorkspace m_workspace;
    std::unique_ptr<AppcastUpdater> m_updater; // none in a build without the update check
    Storyboard m_storyboard;
    AppDelegate m_delegate;
};
