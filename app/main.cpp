#include "app/HeapPolicy.h"
#include "app/Shell.h"
#include "app/StationPlayback.h"
#include "config/CommandLine.h"
#include "config/DisplayPlatform.h"
#include "config/Names.h"
#include "config/PrintedText.h"
#include "platform/dbus/SessionInstance.h"
#include "platform/gst/GstPreload.h"
#include "platform/posix/TerminationSignals.h"

#include <QCoreApplication>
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
    // Until the shell's handler is in place, a signal to end waits for it (the threads started
    // meanwhile hold it back too), so that it ends Palmora through its normal termination.
    blockTerminationSignals();
    keepLargeBlocksOffTheHeap();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(Config::compiledIn().version);
    const CommandLineOutcome outcome = readCommandLine(argc, argv);
    if (outcome.action == CommandLineOutcome::Action::Exit)
        return exitWith(outcome);
    // Said before anything starts, rather than Qt's abort once the stream plays.
    if (const QString missing = missingDisplay(processDisplayEnvironment()); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    // Side by side with the session bus and the player set up below; the HTTP source's set-up
    // first, as the longer of the two.
    const std::jthread networking =
        preloadStreamNetworking(outcome.config.streamURL.toEncoded().toStdString());
    const std::jthread gstreamer = preloadGStreamer();

    // One Palmora per desktop session: a later launch shows the running one's popover and ends
    // there, before any stream, display or icon is opened. A holder of the name that is no
    // Palmora, or hangs, never keeps the listener from the station.
    SessionInstance instance(QString::fromLatin1(kApplicationId),
                             QString::fromLatin1(kInstanceObjectPath));
    if (!instance.claim()) {
        QString whyNot;
        if (instance.activateRunning(whyNot))
            return 0;
        printNotice(whyNot + QStringLiteral("; starting anyway"));
        instance.takeNameWhenFree();
    }

    // The station's stream starts before the display connection is made and the window built:
    // the sound starts on the pipeline's own threads meanwhile. The listener's wish is to play
    // from the start; the shell shows it and toggles it.
    waitForPlayerPlugins();
    StationPlayback playback(outcome.config.streamURL);
    playback.intent.play();

    // Building the shell takes the very processor time that starting the sound needs, and on a
    // busy machine the sound would wait for it: so the shell waits for the sound instead, or for
    // its failure, or for a moment at most.
    playback.waitForSound();
    return runShell(argc, argv, outcome.config, instance, playback);
}
