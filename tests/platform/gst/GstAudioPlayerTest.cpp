#include "platform/gst/GstAudioPlayer.h"

#include "LocalHttpServer.h"
#include "TestResolver.h"
#include "ToneMp3.h"
#include "platform/gst/FailureTexts.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gst/gst.h>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(PlaybackFailure)

// The real player on a real playbin, fed by a local server, into a fakesink that keeps time.
class GstAudioPlayerTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void startsThenReportsTheEndOnce();
    void missingStreamIsFatal();
    void failureAtStartIsToldApart_data();
    void failureAtStartIsToldApart();
    void noAnswerHasTheHostChecked_data();
    void noAnswerHasTheHostChecked();
    void checkOfAPausedRunSaysNothing();
    void hungStationStalls_data();
    void hungStationStalls();
    void replacedItemIsSilent();
    void slowLinkWaitsForMoreRatherThanStarving();
    void pauseStopsWithoutFailureAndPlayResumes();
    void unplayableAddressFailsAtStart_data();
    void unplayableAddressFailsAtStart();
    void failureAtStartOfAReplacedItemIsStale();
    void noSoundServerIsARecoverableFailure();
    void soundsWithoutTheEventLoop_data();
    void soundsWithoutTheEventLoop();

  private:
    // Waits for the first failure, then a while longer to see that no second one comes.
    static PlaybackFailure onlyFailure(QSignalSpy& failures, int timeoutMs = 10000);

    QByteArray m_mp3;
};

void GstAudioPlayerTest::initTestCase()
{
    qRegisterMetaType<PlaybackFailure>();
    qputenv("PALMORA_AUDIO_SINK", "fakesink sync=true");
    gst_init(nullptr, nullptr);
    // The HTTP source's look-ups too: nobody is asked.
    installTestResolver({{"station.palmora.test", {"127.0.0.1"}}});

    m_mp3 = toneMp3(3.0);
    QVERIFY(m_mp3.size() > 20000);
}

namespace {

// The file as a station sends it: audio at a listener's pace, with no length; after hangAfter
// bytes, when given, nothing more with the connection held open.
LocalHttpServer::Response
live(const QByteArray& audio, int bytesPerSecond, qsizetype hangAfter = -1)
{
    return {.body = audio,
            .headers = {{"Content-Type", "audio/mpeg"}},
            .bytesPerSecond = bytesPerSecond,
            .hangAfter = hangAfter};
}

} // namespace

PlaybackFailure GstAudioPlayerTest::onlyFailure(QSignalSpy& failures, int timeoutMs)
{
    if (!failures.wait(timeoutMs))
        qFatal("no failure was reported");
    QTest::qWait(700);
    if (failures.size() != 1)
        qFatal("%d failures were reported for one", int(failures.size()));
    return failures.first().first().value<PlaybackFailure>();
}

void GstAudioPlayerTest::startsThenReportsTheEndOnce()
{
    LocalHttpServer server;
    server.route("/live", live(m_mp3, 32000));
    GstAudioPlayer player;
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    QVERIFY(started.wait(5000));
    QVERIFY(failures.isEmpty());

    const PlaybackFailure end = onlyFailure(failures);
    QVERIFY(end.recoverable);
    QCOMPARE(started.size(), 1);
    QCOMPARE(server.requestCount(), 1);
}

void GstAudioPlayerTest::missingStreamIsFatal()
{
    LocalHttpServer server;
    GstAudioPlayer player;
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/missing")));
    player.play();

    const PlaybackFailure failure = onlyFailure(failures);
    QVERIFY(!failure.recoverable);
    QVERIFY(!failure.description.isEmpty());
    QVERIFY(started.isEmpty());
    QCOMPARE(server.requestCount(), 1);
}

void GstAudioPlayerTest::failureAtStartIsToldApart_data()
{
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("output"); // the audio output, as PALMORA_AUDIO_SINK gives it
    QTest::addColumn<PlaybackFailure::Cause>("cause");
    QTest::addColumn<bool>("recoverable");
    const QByteArray mp3 = "audio/mpeg";
    const QByteArray output = "fakesink sync=true";
    QTest::newRow("404") << 404 << mp3 << output << Cause::NotFound << false;
    QTest::newRow("401") << 401 << mp3 << output << Cause::AccessDenied << false;
    QTest::newRow("403") << 403 << mp3 << output << Cause::AccessDenied << false;
    QTest::newRow("a portal's page")
        << 200 << QByteArray("text/html") << output << Cause::NotAudio << false;
    // As an output whose device has gone: it takes no format at all.
    QTest::newRow("an output that takes no audio")
        << 200 << mp3 << QByteArray("appsink caps=EMPTY") << Cause::NoSoundOutput << true;
}

// The first error of a run, as GStreamer posts it, judged for the listener.
void GstAudioPlayerTest::failureAtStartIsToldApart()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, output);
    QFETCH(PlaybackFailure::Cause, cause);
    QFETCH(bool, recoverable);
    LocalHttpServer server;
    const QByteArray page = "<html><body>Sign in to listen</body></html>";
    server.route("/live", {status,
                           status == 200 && contentType == "audio/mpeg" ? m_mp3 : page,
                           {{"Content-Type", contentType}}});
    const QByteArray sink = qgetenv("PALMORA_AUDIO_SINK");
    qputenv("PALMORA_AUDIO_SINK", output);
    GstAudioPlayer player;
    qputenv("PALMORA_AUDIO_SINK", sink);
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();

    const PlaybackFailure failure = onlyFailure(failures);
    QVERIFY(started.isEmpty());
    QCOMPARE(failure.cause, cause);
    QCOMPARE(failure.recoverable, recoverable);
}

void GstAudioPlayerTest::noAnswerHasTheHostChecked_data()
{
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QList<Cause>>("said"); // the failure's cause, then each one found later
    // Nothing listens on port 9: the host refuses. A name out of reach stays so for the second
    // run, which says it at once.
    QTest::newRow("name that does not resolve")
        << QUrl("http://unknown.palmora.test:9/live")
        << QList<Cause>{Cause::ConnectionLost, Cause::NoNetwork, Cause::NoNetwork};
    QTest::newRow("name at 127.0.0.1, refused")
        << QUrl("http://station.palmora.test:9/live")
        << QList<Cause>{Cause::ConnectionLost, Cause::ConnectionLost};
    QTest::newRow("IP address, refused")
        << QUrl("http://127.0.0.1:9/live")
        << QList<Cause>{Cause::ConnectionLost, Cause::ConnectionLost};
}

// Two runs, each failing with no HTTP answer: what each says, at once and once the host is known.
void GstAudioPlayerTest::noAnswerHasTheHostChecked()
{
    using Cause = PlaybackFailure::Cause;
    QFETCH(QUrl, address);
    QFETCH(QList<Cause>, said);
    GstAudioPlayer player;
    QList<Cause> causes;
    connect(&player, &AudioPlayer::playbackFailed, this,
            [&causes](const PlaybackFailure& failure) { causes << failure.cause; });
    connect(&player, &AudioPlayer::failureCauseFound, this,
            [&causes](Cause cause) { causes << cause; });

    for (int run = 0; run < 2; ++run) {
        const qsizetype before = causes.size();
        player.replaceCurrentItem(std::make_shared<PlayerItem>(address));
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(causes.size() > before, 10000);
        // The check answers in milliseconds here: a cause found comes well within this.
        QTest::qWait(500);
    }
    QCOMPARE(causes, said);
}

void GstAudioPlayerTest::checkOfAPausedRunSaysNothing()
{
    GstAudioPlayer player;
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);
    QSignalSpy found(&player, &GstAudioPlayer::failureCauseFound);
    connect(&player, &AudioPlayer::playbackFailed, this, [&player] { player.pause(); });

    player.replaceCurrentItem(
        std::make_shared<PlayerItem>(QUrl("http://unknown.palmora.test:9/live")));
    player.play();
    QVERIFY(failures.wait(10000));
    QTest::qWait(500);
    QVERIFY(found.isEmpty());
}

void GstAudioPlayerTest::hungStationStalls_data()
{
    QTest::addColumn<double>("share"); // of the file sent before the station hangs
    QTest::newRow("after the headers") << 0.0;
    QTest::newRow("mid-stream") << 0.5;
}

void GstAudioPlayerTest::hungStationStalls()
{
    QFETCH(double, share);
    LocalHttpServer server;
    server.route("/live", live(m_mp3, 64000, qsizetype(m_mp3.size() * share)));
    GstAudioPlayer player;
    player.setStallTimeout(1500ms);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    const PlaybackFailure stall = onlyFailure(failures, 8000);
    QVERIFY(stall.recoverable);
}

void GstAudioPlayerTest::replacedItemIsSilent()
{
    LocalHttpServer server;
    server.route("/live", live(m_mp3, 32000));
    QTcpServer closed; // a port that refuses connections once closed
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 refusingPort = closed.serverPort();
    closed.close();

    GstAudioPlayer player;
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(
        QUrl(QStringLiteral("http://127.0.0.1:%1/live").arg(refusingPort))));
    player.play();
    // Without running the event loop, so the old item's error is posted but not yet delivered.
    QThread::msleep(500);
    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();

    QVERIFY(started.wait(5000));
    QVERIFY(failures.isEmpty());
    const PlaybackFailure end = onlyFailure(failures);
    QCOMPARE(end.description, failureText::streamEnded());
}

void GstAudioPlayerTest::slowLinkWaitsForMoreRatherThanStarving()
{
    // About 6 s of stream at 80 % of its rate (128 kbit/s).
    LocalHttpServer server;
    server.route("/live", live(m_mp3 + m_mp3, 12800));
    GstAudioPlayer player;
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy buffering(&player, &GstAudioPlayer::bufferingChanged);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    QVERIFY(started.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(buffering.size(), 1, 8000);
    QCOMPARE(buffering.first().first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(buffering.size(), 2, 8000);
    QCOMPARE(buffering.last().first().toBool(), false);
    QVERIFY(failures.isEmpty());

    // Played on to the stream's end, on the one connection.
    QCOMPARE(onlyFailure(failures).description, failureText::streamEnded());
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(started.size(), 1);
}

void GstAudioPlayerTest::pauseStopsWithoutFailureAndPlayResumes()
{
    LocalHttpServer server;
    server.route("/live", live(m_mp3, 32000));
    GstAudioPlayer player;
    player.setStallTimeout(500ms);
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    QVERIFY(started.wait(5000));
    player.pause();
    QTest::qWait(1500); // longer than the stall time-out
    QVERIFY(failures.isEmpty());

    player.play();
    QVERIFY(started.wait(5000));
    QCOMPARE(server.requestCount(), 2);
}

void GstAudioPlayerTest::unplayableAddressFailsAtStart_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("no handler for the scheme") << QUrl("nosuchscheme://127.0.0.1/live");
    QTest::newRow("not an address") << QUrl("http://[::1/live");
    QTest::newRow("empty") << QUrl();
}

void GstAudioPlayerTest::unplayableAddressFailsAtStart()
{
    QFETCH(QUrl, url);
    GstAudioPlayer player;
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(url));
    player.play();
    QVERIFY(failures.isEmpty()); // queued: the owner hears of it after play() has returned
    const PlaybackFailure failure = onlyFailure(failures, 1000);
    QVERIFY(!failure.recoverable);
    QVERIFY(!failure.description.isEmpty());
}

void GstAudioPlayerTest::failureAtStartOfAReplacedItemIsStale()
{
    GstAudioPlayer player;
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    const QUrl unplayable("nosuchscheme://127.0.0.1/live");
    player.replaceCurrentItem(std::make_shared<PlayerItem>(unplayable));
    player.play();
    player.pause();
    QTest::qWait(300);
    QVERIFY(failures.isEmpty());

    // Started twice before the first failure is delivered: only the current run's arrives.
    player.play();
    player.replaceCurrentItem(std::make_shared<PlayerItem>(unplayable));
    player.play();
    onlyFailure(failures, 1000);
}

void GstAudioPlayerTest::noSoundServerIsARecoverableFailure()
{
    LocalHttpServer server;
    server.route("/live", live(m_mp3, 32000));
    // The automatic output, with the sound server's socket pointing nowhere.
    const QByteArray sink = qgetenv("PALMORA_AUDIO_SINK");
    qunsetenv("PALMORA_AUDIO_SINK");
    qputenv("PULSE_SERVER", "unix:/nonexistent/palmora-test-pulse");
    GstAudioPlayer player;
    qputenv("PALMORA_AUDIO_SINK", sink);
    qunsetenv("PULSE_SERVER");
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    QVERIFY(failures.wait(5000) || !started.isEmpty());
    if (failures.isEmpty())
        QSKIP("this machine has a sound output of its own");
    QVERIFY(failures.first().first().value<PlaybackFailure>().recoverable);
    QVERIFY(started.isEmpty());
}

void GstAudioPlayerTest::soundsWithoutTheEventLoop_data()
{
    QTest::addColumn<QByteArray>("content"); // none: no such file
    QTest::addColumn<bool>("sounds");
    QTest::newRow("a stream") << m_mp3 << true;
    QTest::newRow("not audio") << QByteArray("<html><body>Log in</body></html>\n") << false;
    QTest::newRow("no such file") << QByteArray() << false;
}

// A launch starts the stream before the application has an event loop, and waits for the sound
// before it builds the rest: the start must happen without the loop, a failure must end the wait,
// and what the run did meanwhile is reported once the loop runs, once.
void GstAudioPlayerTest::soundsWithoutTheEventLoop()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, sounds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    GstAudioPlayer player;
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(QUrl::fromLocalFile(path)));
    player.play();
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(player.waitForSound(20s), sounds);
    QVERIFY(waited.elapsed() < 10000);
    QVERIFY(started.isEmpty());
    QVERIFY(failures.isEmpty());

    if (sounds) {
        QVERIFY(started.wait(2000));
        QCOMPARE(started.size(), 1);
    } else {
        onlyFailure(failures, 2000);
        QVERIFY(started.isEmpty());
    }
}

QTEST_GUILESS_MAIN(GstAudioPlayerTest)
#include "GstAudioPlayerTest.moc"
