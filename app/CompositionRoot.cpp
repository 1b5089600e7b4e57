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
#include <QTimer>
#include <utility>

namespace {

PlayerServices playerServices(AudioPlayer& player,
                              HttpClient& http,
                              NotificationCenter& notifications,
                              UserDefaults& defaults,
                              Workspace& workspace,
                              Updater* updater,
                              const Config& config)
{
    return PlayerServices{player,       http,      notifications,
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
    , m_defaults(playback.defaults)
    , m_player(playback.player)
    , m_volume(playback.volume)
    // The station sounds first, and the window, the tray icon and the media controls are built
    // after; the player screen then takes the stream over as its own.
    , m_playback(playback)
    , m_network(QStringLiteral("%1/%2").arg(QString::fromLatin1(kApplicationName), config.version))
    , m_http(m_network)
    // Where a package manager updates Palmora, nothing is built that would fetch the feed.
    , m_updater(PALMORA_UPDATE_CHECK ? std::make_unique<AppcastUpdater>(
                                           config.updateFeedURL, config.version, m_network)
                                     : nullptr)
    , m_autostart(xdgAutostartDirectory(), QCoreApplication::applicationFilePath())
    , m_sessionEvents(QDBusConnection::systemBus())
    , m_soundWatch(QDBusConnection::sessionBus())
    , m_delegate(AppDelegate::Collaborators{
          m_defaults,
          m_crashReporter,
          &makeTrayItem,
          &thePopover,
          [services = playerServices(m_player,
                                     m_http,
                                     m_notifications,
                                     m_defaults,
                                     m_workspace,
                                     m_updater.get(),
                                     config)] { return instantiateMainViewController(services); },
          [this](MediaKeyDelegate* delegate) -> std::unique_ptr<MediaKeyTap> {
              auto tap = makeSystemMediaKeyTap(
                  delegate, {[this] { m_delegate.raisePopover(); }, &QCoreApplication::quit,
                             [this](double level) { m_volume.setLevel(level); }});
              // The desktop's media controls show the volume, whoever changes it.
              tap->setVolume(m_volume.level());
              QObject::connect(&m_volume, &Volume::changed, tap.get(),
                               &SystemMediaKeyTap::setVolume);
              return tap;
          },
          &std::chrono::steady_clock::now,
          &m_sessionEvents,
          &m_autostart,
      })
{
    QObject::connect(&m_soundWatch, &PulseSoundWatch::appeared, &m_sessionEvents,
                     &SessionEvents::soundOutputBack);
    // The wheel over the tray icon turns the volume, 5 % a notch.
    QObject::connect(&m_delegate.statusItem(), &StatusItem::wheelTurned, &m_volume,
                     &Volume::stepBy);
    QObject::connect(&instance, &SessionInstance::activationRequested, &m_delegate, [this] {
        launch();
        m_delegate.raisePopover();
    });
    application.setCrashOnExceptions([this] { return crashOnExceptions(m_defaults); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &m_delegate,
                     &AppDelegate::applicationWillTerminate);
    // Every way of quitting passes here; a notification of a track would outlast the player.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &m_notifications,
                     &DBusNotificationCenter::withdraw);
    QObject::connect(&m_terminationSignals, &TerminationSignals::received, &application,
                     &QCoreApplication::quit);
}

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::finishLaunching()
{
    // Building the window takes the very processor time that starting the stream needs, and on a
    // busy machine the sound would wait for it: so the window waits for the sound instead, or for
    // its failure, or for a moment at most.
    if (!m_playback.streamingEarly) {
        launch();
        return;
    }
    QObject::connect(
        &m_player, &GstAudioPlayer::earlyRunSettled, &m_delegate, [this] { launch(); },
        Qt::SingleShotConnection);
    // The launcher has waited for it too, up to the same moment.
    QTimer::singleShot(m_playback.soundAwaitedFor(), &m_delegate, [this] { launch(); });
}

void CompositionRoot::launch()
{
    if (std::exchange(m_launched, true))
        return;
    m_delegate.applicationDidFinishLaunching();
}
