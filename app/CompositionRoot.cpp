#include "app/CompositionRoot.h"

#include "app/Application.h"
#include "app/CrashOnExceptions.h"
#include "app/SystemMediaKeyTap.h"
#include "app/ThePopover.h"
#include "config/Names.h"
#include "platform/qt/TrayStatusItem.h"

namespace {

PlayerServices playerServices(AudioPlayer& player,
                              HttpClient& http,
                              NotificationCenter& notifications,
                              Workspace& workspace,
                              Updater& updater,
                              const Config& config)
{
    return PlayerServices{player,  http,         notifications, workspace,
                          updater, thePopover(), config,        [] { QCoreApplication::quit(); },
                          {},      qtTimers()};
}

} // namespace

CompositionRoot::CompositionRoot(Application& application, const Config& config)
    : m_crashReporter(config.version)
    , m_network(QStringLiteral("%1/%2").arg(QString::fromLatin1(kApplicationName), config.version))
    , m_http(m_network)
    , m_updater(config.updateFeedURL, config.version, m_network)
    , m_storyboard(
          QString::fromLatin1(kMainLayout),
          playerServices(m_player, m_http, m_notifications, m_workspace, m_updater, config))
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
