#include "app/CompositionRoot.h"

#include "app/Application.h"
#include "app/CrashOnExceptions.h"
#include "app/Names.h"
#include "app/ThePopover.h"
#include "config/BuildConfig.h"
#include "platform/dbus/SystemMediaKeyTap.h"
#include "platform/qt/TrayStatusItem.h"

namespace {

PlayerServices playerServices(AudioPlayer& player,
                              HttpClient& http,
                              NotificationCenter& notifications,
                              Workspace& workspace,
                              Updater* updater,
                              const Config& config)
{
    return PlayerServices{player,  http,         notifications, workspace,
                          updater, thePopover(), config,        [] { QCoreApplication::quit(); },
                          {},      qtTimers()};
}

} // namespace

CompositionRoot::CompositionRoot(Application& application, const Config& config)
    : m_crashReporter(config.version)
    , m_http(QStringLiteral("%1/%2").arg(QString::fromLatin1(kApplicationName), config.version))
    // Where a package manager updates Palmora, nothing is built that would fetch the feed.
    , m_updater(PALMORA_UPDATE_CHECK
                    ? std::make_unique<AppcastUpdater>(config.updateFeedURL, config.version)
                    : nullptr)
    , m_storyboard(
          QString::fromLatin1(kMainLayout),
          playerServices(m_player, m_http, m_notifications, m_workspace, m_updater.get(), config))
    , m_delegate(AppDelegate::Collaborators{
          m_defaults,
          m_crashReporter,
          [] { return std::make_unique<TrayStatusItem>(QString::fromLatin1(kApplicationName)); },
          &thePopover,
          [this](const QString& layout, const QString& identifier) {
              return layout == QLatin1String(kMainLayout)
                         ? m_storyboard.instantiateController(identifier)
                         : nullptr;
          },
          &makeSystemMediaKeyTap,
      })
{
    application.setCrashOnExceptions([this] { return crashOnExceptions(m_defaults); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &m_delegate,
                     &AppDelegate::applicationWillTerminate);
}

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::finishLaunching()
{
    m_delegate.applicationDidFinishLaunching();
}
