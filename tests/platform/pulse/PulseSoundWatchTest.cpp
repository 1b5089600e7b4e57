#include "platform/pulse/PulseSoundWatch.h"

#include "SoundServer.h"

#include <QSignalSpy>
#include <QTest>

// The sound server's watch against a real PulseAudio daemon: what it tells of the server's coming
// and going and of new outputs, and what it keeps to itself.
class PulseSoundWatchTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void serverThereFromTheStartIsNoNews();
    void serverStartedLaterIsTold();
    void serverReturningIsTold();
    void newOutputIsTold();

  private:
    static constexpr int kToldWithinMs = 10000;
    static constexpr int kQuietForMs = 1500;
};

namespace {

// Not connected to any bus: the watch then follows the socket alone.
QDBusConnection noBus()
{
    return QDBusConnection(QStringLiteral("no bus"));
}

} // namespace

void PulseSoundWatchTest::init()
{
    if (!SoundServer::available())
        QSKIP("pulseaudio and pactl are not installed");
}

void PulseSoundWatchTest::serverThereFromTheStartIsNoNews()
{
    SoundServer server;
    QVERIFY(server.start());
    PulseSoundWatch watch(noBus());
    QSignalSpy appeared(&watch, &PulseSoundWatch::appeared);
    QTRY_VERIFY_WITH_TIMEOUT(server.hasClient(QStringLiteral("Palmora")), kToldWithinMs);
    QVERIFY(!appeared.wait(kQuietForMs));
}

void PulseSoundWatchTest::serverStartedLaterIsTold()
{
    SoundServer server;
    PulseSoundWatch watch(noBus());
    QSignalSpy appeared(&watch, &PulseSoundWatch::appeared);
    QTest::qWait(500); // the first attempt has failed
    QVERIFY(server.start());
    QTRY_COMPARE_WITH_TIMEOUT(appeared.size(), 1, kToldWithinMs);
}

void PulseSoundWatchTest::serverReturningIsTold()
{
    SoundServer server;
    QVERIFY(server.start());
    PulseSoundWatch watch(noBus());
    QSignalSpy appeared(&watch, &PulseSoundWatch::appeared);
    QTRY_VERIFY_WITH_TIMEOUT(server.hasClient(QStringLiteral("Palmora")), kToldWithinMs);

    for (int round = 1; round <= 2; ++round) {
        server.kill();
        QVERIFY(!appeared.wait(kQuietForMs)); // gone is no news
        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(appeared.size(), round, kToldWithinMs);
    }
}

void PulseSoundWatchTest::newOutputIsTold()
{
    SoundServer server;
    QVERIFY(server.start());
    PulseSoundWatch watch(noBus());
    QSignalSpy appeared(&watch, &PulseSoundWatch::appeared);
    QTRY_VERIFY_WITH_TIMEOUT(server.hasClient(QStringLiteral("Palmora")), kToldWithinMs);

    const QString module =
        server
            .pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                    QStringLiteral("sink_name=test_headset")})
            .value_or(QString())
            .trimmed();
    QVERIFY(!module.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(appeared.size(), 1, kToldWithinMs);
    // An output going, or a source coming, is not an output appearing.
    QVERIFY(server.pactl({QStringLiteral("unload-module"), module}));
    QVERIFY(server.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source")}));
    QVERIFY(!appeared.wait(kQuietForMs));
}

QTEST_GUILESS_MAIN(PulseSoundWatchTest)
#include "PulseSoundWatchTest.moc"
