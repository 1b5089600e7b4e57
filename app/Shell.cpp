#include "app/Shell.h"

#include "app/Application.h"
#include "app/CompositionRoot.h"
#include "app/Translations.h"
#include "config/Config.h"
#include "config/DisplayPlatform.h"
#include "config/Logging.h"
#include "config/Names.h"

#include <QIcon>
#include <QLocale>
#include <cstdio>

int runShell(int& argc,
             char** argv,
             const Config& config,
             SessionInstance& instance,
             StationPlayback& playback)
{
    // Qt reads the platform from the environment when the application object is made. The
    // choice is Palmora's alone: what it starts later (the browser a share opens) makes its own.
    const DisplayPlatformChoice display = chooseDisplayPlatform(processDisplayEnvironment());
    if (!display.notice.isEmpty())
        std::fprintf(stderr, "%s\n", display.notice.toLocal8Bit().constData());
    if (!display.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.platform);
    Application application(argc, argv);
    if (!display.platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    qCDebug(lcTray) << "display platform" << Application::platformName();
    Application::setApplicationDisplayName(QString::fromLatin1(kApplicationName));
    Application::setDesktopFileName(QString::fromLatin1(kApplicationId));
    Application::setQuitOnLastWindowClosed(false);
    // What the listener reads on screen; what Palmora prints stays in English.
    Translations translations;
    translations.install(QLocale::system().uiLanguages());

    CompositionRoot root(application, config, instance, playback);
    // After the station's stream has started: loading the image's renderer takes a while.
    Application::setWindowIcon(QIcon(QStringLiteral(":/images/palmora.svg")));
    root.finishLaunching();
    return Application::exec();
}
