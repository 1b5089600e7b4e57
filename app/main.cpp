#include "app/Application.h"
#include "app/CompositionRoot.h"
#include "app/HeapPolicy.h"
#include "app/Translations.h"
#include "config/CommandLine.h"
#include "config/DisplayPlatform.h"
#include "config/Logging.h"
#include "config/Names.h"
#include "platform/dbus/SessionInstance.h"
#include "platform/gst/GstPreload.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QLocale>
#include <cstdio>

namespace {

// Reads the command line before any display is opened, so that --help, --version and a refused
// option work anywhere. The parser's help text needs an application object: a core one will do.
CommandLineOutcome readCommandLine(int argc, char** argv)
{
    int count = argc;
    QCoreApplication core(count, argv);
    return parseCommandLine(QCoreApplication::arguments(), Config::compiledIn());
}

int exitWith(const CommandLineOutcome& outcome)
{
    if (!outcome.output.isEmpty())
        std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "%s\n", outcome.error.toLocal8Bit().constData());
    return outcome.exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    keepLargeBlocksOffTheHeap();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(Config::compiledIn().version);
    const CommandLineOutcome outcome = readCommandLine(argc, argv);
    if (outcome.action == CommandLineOutcome::Action::Exit)
        return exitWith(outcome);
    // Side by side with the display connection and the session bus set up below; the HTTP
    // source's set-up first, as the longer of the two.
    const std::jthread networking =
        preloadStreamNetworking(outcome.config.streamURL.toEncoded().toStdString());
    std::jthread gstreamer = preloadGStreamer();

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

    // One Palmora per desktop session: a later launch shows the running one's popover and ends
    // there, before any stream or icon is opened.
    SessionInstance instance(QDBusConnection::sessionBus(), QString::fromLatin1(kApplicationId),
                             QString::fromLatin1(kInstanceObjectPath));
    if (!instance.claim()) {
        if (!instance.activateRunning())
            std::fprintf(stderr, "%s: already running in this session, but it did not answer\n",
                         kApplicationName);
        return 0;
    }

    // The player makes its elements at once; a plugin still loading on the other thread would
    // be missing from the registry for that moment.
    gstreamer.join();
    CompositionRoot root(application, outcome.config, instance);
    // After the station's stream has started: loading the image's renderer takes a while.
    Application::setWindowIcon(QIcon(QStringLiteral(":/images/palmora.svg")));
    root.finishLaunching();
    return Application::exec();
}
