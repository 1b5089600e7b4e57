#include "app/CompositionRoot.h"

#include "app/Application.h"
#include "app/CrashOnExceptions.h"
#include "app/MainLayout.h"
#include "app/StationPlayback.h"
#include "app/SystemMediaKeyTap.h"
#include "app/ThePopover.h"
#include "app/TrayItem.h"
#include "config/BuildConfig.h"
#include "config/Names.h"
#include "platform/dbus/SessionInstance.h"

#include <QDBusConnection>

namespace {

PlayerServices playerServices(PlaybackIntent& playback,
                              HttpClient& http,
                              NotificationCenter& notifications,
                              UserDefaults& defaults,
                              Workspace& workspace,
                              Updater* updater,
                              const Config& config)
{
    return PlayerServices{playback,     http,      notifications,
                          defaults,     workspace, updater,
                          thePopover(), config,    [] { QCoreApplication::quit(); },
                          {},           qtTimers()};
}

} // namespace

CompositionRoot::CompositionRoot(Application& application,
                                 const Config& config,
                                 SessionInstance& instance,
                                 StationPlayback& playback)
    : m_crashReporter(config.version)
    , m_playback(playback)
    , m_network(QStringLiteral("%1/%2").arg(QString::fromLatin1(kApplicationName), config.version))
    , m_http(m_network)
    , m_saveFailures(m_notifications)
    // Where a package manager updates Palmora, nothing is built that would fetch the feed.
    , m_updater(PALMORA_UPDATE_CHECK ? std::make_unique<AppcastUpdater>(
                                           config.updateFeedURL, config.version, m_network)
                                     : nullptr)
    , m_autostart(xdgAutostartDirectory(), QCoreApplication::applicationFilePath())
    , m_sessionEvents(QDBusConnection::systemBus())
    , m_soundWatch(QDBusConnection::sessionBus())
    , m_history(SqlHistoryStore::defaultPath())
    , m_listenerTools({m_history, m_playback.defaults, m_playback.player, m_playback.volume,
                       m_workspace, config.storeURL, desktopHistoryDialogs()})
    , m_delegate(AppDelegate::Collaborators{
          m_playback.defaults,
          m_crashReporter,
          &makeTrayItem,
          &thePopover,
          [services = playerServices(m_playback.intent,
                                     m_http,
                                     m_notifications,
                                     m_playback.defaults,
                                     m_workspace,
                                     m_updater.get(),
                                     config)] { return instantiateMainViewController(services); },
          [this](MediaKeyDelegate* delegate) -> std::unique_ptr<MediaKeyTap> {
              auto tap = makeSystemMediaKeyTap(
                  delegate, {[this] { m_delegate.raisePopover(); }, &QCoreApplication::quit,
                             [this](double level) { m_playback.volume.setLevel(level); }});
              // The desktop's media controls show the volume, whoever changes it.
              tap->setVolume(m_playback.volume.level());
              QObject::connect(&m_playback.volume, &Volume::changed, tap.get(),
                               &SystemMediaKeyTap::setVolume);
              return tap;
          },
          &std::chrono::steady_clock::now,
          &m_sessionEvents,
          &m_autostart,
          {},
          &m_saveFailures,
          &m_listenerTools,
      })
{
    m_playback.defaults.onSaveFailed(
        [this](const QString& why) { m_saveFailures.settingNotSaved(why); });
    QObject::connect(&m_soundWatch, &PulseSoundWatch::appeared, &m_sessionEvents,
                     &SessionEvents::soundOutputBack);
    if (config.sleepAfterMinutes > 0)
        m_listenerTools.sleepTimer().start(std::chrono::minutes(config.sleepAfterMinutes));
    // The wheel over the tray icon turns the volume, 5 % a notch.
    QObject::connect(&m_delegate.statusItem(), &StatusItem::wheelTurned, &m_playback.volume,
                     &Volume::stepBy);
    QObject::connect(&instance, &SessionInstance::activationRequested, &m_delegate,
                     &AppDelegate::raisePopover);
    application.setCrashOnExceptions([this] { return crashOnExceptions(m_playback.defaults); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &m_delegate,
                     &AppDelegate::applicationWillTerminate);
    // Every way of quitting passes here; a notification of a track would outlast the player.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &m_notifications,
                     &DBusNotificationCenter::withdraw);
    QObject::connect(&m_terminationSignals, &TerminationSignals::received, &application,
                     &QCoreApplication::quit);
}

CompositionRoot::~CompositionRoot()
{
    // The settings outlive the shell.
    m_playback.defaults.onSaveFailed({});
}

void CompositionRoot::finishLaunching()
{
    m_delegate.applicationDidFinishLaunching();
}
