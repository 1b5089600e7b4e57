#include "ToneMp3.h"
#include "platform/gst/FailureTexts.h"
#include "platform/gst/GstAudioPlayer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(PlaybackFailure)

// A launch plays the station before it makes its application object, and so before there is an
// event loop to time anything: a station that hangs then must still be found stalled once the loop
// runs, and retried. Its own main(), as the application object comes in the middle of the test.
//
// The station is a named pipe that a second of audio is written to and that is then held open
// with nothing more, as a hung server holds its connection; it is closed after a while, which
// ends the stream, so that a player that never noticed the stall reports the end instead (and
// a player that did can stop its source, which waits in its read until then).

namespace {

constexpr auto kStallTimeout = 1s;
constexpr auto kHeldOpenFor = 6s;

int fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("PALMORA_AUDIO_SINK", "fakesink sync=true");
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray second = toneMp3(1.0);
    if (second.isEmpty())
        return fail("no MP3 could be encoded");
    QTemporaryDir dir;
    const QByteArray pipe = dir.filePath(QStringLiteral("station")).toLocal8Bit();
    if (!dir.isValid() || mkfifo(pipe.constData(), 0600) != 0)
        return fail("no named pipe could be made");

    std::atomic<bool> finished = false;
    std::jthread station([&] {
        // The source may open the pipe and let it go again before it reads: the second goes to
        // whichever reader opens it next.
        const auto until = std::chrono::steady_clock::now() + kHeldOpenFor;
        bool sent = false;
        while (!sent && !finished && std::chrono::steady_clock::now() < until) {
            const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) { // no reader yet
                std::this_thread::sleep_for(5ms);
                continue;
            }
            fcntl(fd, F_SETFL, 0);
            sent = write(fd, second.constData(), size_t(second.size())) == second.size();
            while (sent && !finished && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(50ms);
            close(fd);
        }
    });

    GstAudioPlayer player;
    player.setStallTimeout(kStallTimeout);
    player.replaceCurrentItem(std::make_shared<PlayerItem>(QUrl::fromLocalFile(pipe)));
    player.play();
    const bool sounded = player.waitForSound(5s);

    QCoreApplication application(argc, argv);
    qRegisterMetaType<PlaybackFailure>();
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);
    const bool failed = failures.wait(10000);
    finished = true;
    if (!sounded)
        return fail("the stream did not sound before the event loop");
    if (!failed)
        return fail("nothing was reported");
    const PlaybackFailure failure = failures.first().first().value<PlaybackFailure>();
    if (failure.description != failureText::noAudioFor(1.0)) {
        std::fprintf(stderr, "reported: %s\n", qPrintable(failure.description));
        return fail("the hung station was not found stalled");
    }
    std::printf("PASS: a run started before the event loop is found stalled\n");
    return 0;
}
