#include "app/Application.h"
#include "app/CompositionRoot.h"
#include "app/Names.h"
#include "config/AppId.h"
#include "config/CommandLine.h"

#include <QCoreApplication>
#include <QIcon>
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
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationId));
    QCoreApplication::setApplicationVersion(Config::compiledIn().version);
    const CommandLineOutcome outcome = readCommandLine(argc, argv);
    if (outcome.action == CommandLineOutcome::Action::Exit)
        return exitWith(outcome);

    Application application(argc, argv);
    Application::setApplicationDisplayName(QString::fromLatin1(kApplicationName));
    Application::setDesktopFileName(QString::fromLatin1(kDesktopAppId));
    Application::setWindowIcon(QIcon(QStringLiteral(":/images/palmora.svg")));
    Application::setQuitOnLastWindowClosed(false);

    CompositionRoot root(application, outcome.config);
    root.finishLaunching();
    return Application::exec();
}
