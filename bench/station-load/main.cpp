// The station-load simulation: what many copies of Palmora ask of one station, through the
// product's own poll and retry policies (NowPlaying; Reconnector and its Backoff) on simulated
// time, with no sockets. It prints:
//   - the status page's steady request rate, with plain GETs and with conditional ones against a
//     page that changes its document with the song every 3 min, and the bytes the page sends;
//   - the stream connects through a 60 s outage of the station: the busiest second while it is
//     away and after it returns, and how long until every listener hears it again; for the
//     back-off's waits as drawn (half the step to the whole) and as they were (a tenth below it);
// each against its target.
#include "OutageLoad.h"
#include "PollLoad.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double kPeakShareTarget = 0.05;
constexpr double kAllBackTargetS = 35.0;
constexpr double kBytesCutTarget = 0.90;

// The reconnection says each listener's first failure on standard output: a hundred thousand
// lines that are not the benchmark's.
class QuietStandardOutput
{
  public:
    QuietStandardOutput()
        : m_saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStandardOutput()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

  private:
    const int m_saved;
};

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void printPolls(const char* name, const PollLoad& load)
{
    std::printf("  %-22s %10.0f %10lld %16.0f %14.0f %9.1f %%\n", name, load.requestsPerSecond,
                static_cast<long long>(load.peakSecondRequests), load.responseBytesPerSecond,
                load.bodyBytesPerSecond,
                100.0 * double(load.unchangedAnswers) / double(std::max<qint64>(load.answers, 1)));
}

void printOutage(const char* name, const OutageLoad& load)
{
    std::printf("  %-34s %9lld %9lld %6.1f %% %9.1f s %10lld\n", name,
                static_cast<long long>(load.peakSecondDuring),
                static_cast<long long>(load.peakSecondAfter), 100.0 * load.peakShareAfter,
                load.allBackAfterS, static_cast<long long>(load.connects));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The station-load simulation."));
    parser.addHelpOption();
    const QCommandLineOption listenersOption(QStringLiteral("listeners"),
                                             QStringLiteral("Simulated listeners (100000)."),
                                             QStringLiteral("N"), QStringLiteral("100000"));
    parser.addOption(listenersOption);
    parser.process(application);
    bool ok = false;
    const int listeners = parser.value(listenersOption).toInt(&ok);
    if (!ok || listeners < 1 || listeners > 10'000'000) {
        std::fprintf(stderr, "--listeners wants a whole number from 1 to 10000000\n");
        return 2;
    }
    QElapsedTimer elapsed;
    elapsed.start();

    PollLoadSettings plain;
    plain.listeners = listeners;
    plain.conditional = false;
    PollLoadSettings conditional = plain;
    conditional.conditional = true;
    const PollLoad plainLoad = simulatePolls(plain);
    const PollLoad conditionalLoad = simulatePolls(conditional);

    OutageLoadSettings spread;
    spread.listeners = listeners;
    OutageLoadSettings tenth = spread;
    // The back-off draws each wait as half the step plus half of it times the draw: a draw in the
    // top fifth leaves a wait within a tenth below its step, as the waits were before.
    tenth.draw = [](double uniform) { return 0.8 + 0.2 * uniform; };
    OutageLoad spreadLoad;
    OutageLoad tenthLoad;
    {
        const QuietStandardOutput quiet;
        spreadLoad = simulateOutage(spread);
        tenthLoad = simulateOutage(tenth);
    }

    const double bodyCut = 1.0 - conditionalLoad.bodyBytesPerSecond / plainLoad.bodyBytesPerSecond;
    const double responseCut =
        1.0 - conditionalLoad.responseBytesPerSecond / plainLoad.responseBytesPerSecond;
    std::printf("Station load: %d simulated listeners (the product's NowPlaying, Reconnector and "
                "Backoff; no sockets)\n\n",
                listeners);
    std::printf("Status page, polled every 3 s, its document changing with the song every %lld s "
                "(the stream's title asks once more at each change); %d songs measured:\n",
                static_cast<long long>(plain.songMs / 1000), plain.songsMeasured);
    std::printf("  %-22s %10s %10s %16s %14s %11s\n", "", "requests/s", "peak 1 s",
                "response bytes/s", "body bytes/s", "304s");
    printPolls("plain GETs", plainLoad);
    printPolls("conditional GETs", conditionalLoad);
    std::printf("  conditional GETs cut the status bytes by %.1f %% (bodies; %.1f %% of whole "
                "responses, heads included): target >= %.0f %% %s\n\n",
                100.0 * bodyCut, 100.0 * responseCut, 100.0 * kBytesCutTarget,
                verdict(bodyCut >= kBytesCutTarget));

    std::printf("Stream connects through a %lld s outage of the station:\n",
                static_cast<long long>(spread.outageMs / 1000));
    std::printf("  %-34s %9s %9s %8s %11s %10s\n", "waits", "peak away", "peak back", "share",
                "all back", "connects");
    printOutage("half the step to the whole (now)", spreadLoad);
    printOutage("a tenth below the step (before)", tenthLoad);
    const bool peakMet = spreadLoad.peakShareAfter <= kPeakShareTarget;
    const bool backMet = spreadLoad.notBack == 0 && spreadLoad.allBackAfterS <= kAllBackTargetS;
    std::printf("  after the return, the busiest second carries %.1f %% of the listeners: target "
                "<= %.0f %% %s\n",
                100.0 * spreadLoad.peakShareAfter, 100.0 * kPeakShareTarget, verdict(peakMet));
    std::printf("  every listener back %.1f s after the return: target <= %.0f s %s\n",
                spreadLoad.allBackAfterS, kAllBackTargetS, verdict(backMet));
    std::printf("\nSimulated in %.1f s.\n", double(elapsed.elapsed()) / 1000.0);
    return 0;
}
