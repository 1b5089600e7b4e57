#include "platform/gst/GstAudioPlayer.h"

#include "StreamServer.h"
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
    void hungStationStalls_data();
    void hungStationStalls();
    void replacedItemIsSilent();
    void slowLinkWaitsForMoreRatherThanStarving();
    void pauseStopsWithoutFailureAndPlayResumes();
    void unplayableAddressFailsAtStart_data();
    void unplayableAddressFailsAtStart();
    void failureAtStartOfAReplacedItemIsStale();
    void noSoundServerIsARecoverableFailure();
    void earlyRunIsTakenOverByPlay();
    void earlyFailureIsToldAtPlay();
    void earlyRunEndsUntaken_data();
    void earlyRunEndsUntaken();
    void earlyRunSoundsWithoutTheEventLoop_data();
    void earlyRunSoundsWithoutTheEventLoop();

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

    // About 3 s of a 440 Hz tone at 128 kb/s.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tone.mp3"));
    const QByteArray description =
        "audiotestsrc num-buffers=130 freq=440 ! audioconvert ! "
        "lamemp3enc target=bitrate cbr=true bitrate=128 ! filesink location=" +
        file.toUtf8();
    GError* error = nullptr;
    GstElement* encoder = gst_parse_launch(description.constData(), &error);
    QVERIFY2(encoder && !error, error ? error->message : "no pipeline");
    gst_element_set_state(encoder, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(encoder);
    GstMessage* done = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done)
        gst_message_unref(done);
    gst_object_unref(bus);
    gst_element_set_state(encoder, GST_STATE_NULL);
    gst_object_unref(encoder);
    QVERIFY(finished);

    QFile mp3(file);
    QVERIFY(mp3.open(QIODevice::ReadOnly));
    m_mp3 = mp3.readAll();
    QVERIFY(m_mp3.size() > 20000);
}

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
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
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
    StreamServer server;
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

void GstAudioPlayerTest::hungStationStalls_data()
{
    QTest::addColumn<double>("share"); // of the file sent before the station hangs
    QTest::newRow("after the headers") << 0.0;
    QTest::newRow("mid-stream") << 0.5;
}

void GstAudioPlayerTest::hungStationStalls()
{
    QFETCH(double, share);
    StreamServer server;
    server.route("/live", {m_mp3, 64000, qsizetype(m_mp3.size() * share)});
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
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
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
    StreamServer server;
    server.route("/live", {m_mp3 + m_mp3, 12800, -1});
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
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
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
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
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

void GstAudioPlayerTest::earlyRunIsTakenOverByPlay()
{
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
    GstAudioPlayer player;
    QSignalSpy settled(&player, &GstAudioPlayer::earlyRunSettled);
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    QVERIFY(player.startEarly(server.url("/live"), 10s));
    QVERIFY(settled.wait(5000));
    QVERIFY(started.isEmpty()); // nobody has asked yet

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/live")));
    player.play();
    QVERIFY(started.wait(2000));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(onlyFailure(failures).description, failureText::streamEnded());
    QCOMPARE(started.size(), 1);
}

void GstAudioPlayerTest::earlyFailureIsToldAtPlay()
{
    StreamServer server;
    GstAudioPlayer player;
    QSignalSpy settled(&player, &GstAudioPlayer::earlyRunSettled);
    QSignalSpy failures(&player, &GstAudioPlayer::playbackFailed);

    QVERIFY(player.startEarly(server.url("/missing"), 10s));
    QVERIFY(settled.wait(5000));
    QTest::qWait(300);
    QVERIFY(failures.isEmpty());

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url("/missing")));
    player.play();
    QVERIFY(failures.isEmpty()); // from the event loop, as any failure
    QVERIFY(!onlyFailure(failures).recoverable);
    QCOMPARE(server.requestCount(), 1);
}

void GstAudioPlayerTest::earlyRunEndsUntaken_data()
{
    QTest::addColumn<QString>("playedPath");
    QTest::addColumn<int>("unclaimedForMs");
    QTest::newRow("another address") << QStringLiteral("/other") << 10000;
    QTest::newRow("the same, too late") << QStringLiteral("/live") << 200;
}

void GstAudioPlayerTest::earlyRunEndsUntaken()
{
    QFETCH(QString, playedPath);
    QFETCH(int, unclaimedForMs);
    StreamServer server;
    server.route("/live", {m_mp3, 32000, -1});
    server.route("/other", {m_mp3, 32000, -1});
    GstAudioPlayer player;
    QSignalSpy settled(&player, &GstAudioPlayer::earlyRunSettled);
    QSignalSpy started(&player, &GstAudioPlayer::audioStarted);

    QVERIFY(player.startEarly(server.url("/live"), std::chrono::milliseconds(unclaimedForMs)));
    QVERIFY(settled.wait(5000));
    QTest::qWait(unclaimedForMs < 1000 ? 500 : 0);

    player.replaceCurrentItem(std::make_shared<PlayerItem>(server.url(playedPath)));
    player.play();
    QVERIFY(started.wait(5000));
    QCOMPARE(server.requestCount(), 2); // a run of its own
}

void GstAudioPlayerTest::earlyRunSoundsWithoutTheEventLoop_data()
{
    QTest::addColumn<QByteArray>("content"); // none: no such file
    QTest::addColumn<bool>("sounds");
    QTest::newRow("a stream") << m_mp3 << true;
    QTest::newRow("not audio") << QByteArray("<html><body>Log in</body></html>\n") << false;
    QTest::newRow("no such file") << QByteArray() << false;
}

// A launch starts the stream before the application has an event loop, and waits for the sound
// before it builds the rest: the start must happen without the loop, and a failure end the wait.
void GstAudioPlayerTest::earlyRunSoundsWithoutTheEventLoop()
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

    QVERIFY(player.startEarly(QUrl::fromLocalFile(path), 10s));
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(player.waitForEarlySound(20s), sounds);
    QVERIFY(waited.elapsed() < 10000);
}

QTEST_GUILESS_MAIN(GstAudioPlayerTest)
#include "GstAudioPlayerTest.moc"
