#include "HttpServer.h"
#include "ListenerHub.h"
#include "LiveEncoder.h"
#include "Options.h"
#include "StationLog.h"
#include "StatusDocument.h"
#include "platform/posix/TerminationSignals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <csignal>

using namespace demostation;

// Builds one schedule from the options and shares it with the encoder, the in-band titles and the
// status document. Encoder frames go to the listener hub, and the HTTP server serves the stream
// and the status. Exit status is 2 for a bad command line. It is 1 when listening or starting the
// encoder fails, or when the encoder fails later.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("palmora-demo-station"));

    QString error;
    const std::optional<Options> options = parseOptions(QCoreApplication::arguments(), &error);
    if (!options) {
        logLine(error);
        return 2;
    }

    // A listener that hangs up mid-write must not end the station.
    std::signal(SIGPIPE, SIG_IGN);
    // A signal to end it stops the encoder and closes the listeners before the station exits.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app,
                     &QCoreApplication::quit);

    const TrackSchedule schedule(options->trackLengthSeconds);
    // The wall-clock launch time is used only for timestamps in the status document. Track changes
    // are timed by the monotonic timer started next to it.
    const QDateTime launchedAt = QDateTime::currentDateTimeUtc();
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    // The stream's in-band titles name the same track as the status document.
    ListenerHub hub(options->burstBytes,
                    [&] { return schedule.slotAtMs(sinceLaunch.elapsed()).track().title(); });
    LiveEncoder encoder(schedule);
    QObject::connect(&encoder, &LiveEncoder::frameReady, &hub, &ListenerHub::publish);
    QObject::connect(&encoder, &LiveEncoder::failed, &app, [](const QString& message) {
        logLine(QStringLiteral("encoder failed: ") + message);
        QCoreApplication::exit(1);
    });

    // These lambdas capture locals by reference. The locals live until main returns, after exec(),
    // so the captures stay valid while the loop runs.
    HttpServer server(options->stationId, &hub, options->icyMetaint, [&] {
        return statusDocument(
            {options->stationId, schedule, launchedAt, sinceLaunch.elapsed(), hub.listenerCount()});
    });

    // The server listens before the encoder starts, and the announce line goes out only after both
    // succeed. A script that waits for that line can connect straight away.
    if (!server.listen(options->port, &error)) {
        logLine(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(options->port).arg(error));
        return 1;
    }
    if (!encoder.start(&error)) {
        logLine(QStringLiteral("cannot start the encoder: ") + error);
        return 1;
    }
    // Uses server.port() rather than the option, because port 0 picks a free one.
    announceLine(QStringLiteral("demo-station listening on http://127.0.0.1:%1/ station %2")
                     .arg(server.port())
                     .arg(options->stationId));
    const int status = QCoreApplication::exec();
    logLine(QStringLiteral("stopped"));
    return status;
}
