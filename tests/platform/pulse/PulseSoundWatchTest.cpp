#include "platform/pulse/PulseSoundWatch.h"

#include "PrivateBus.h"
#include "SoundServer.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// The sound server's watch against real servers, PulseAudio and PipeWire's Pulse server: what it
// tells of the server's coming and going and of new outputs, and what it keeps to itself.
class PulseSoundWatchTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void serverThereFromTheStartIsNoNews();
    void serverStartedLaterIsTold();
    void serverReturningIsTold();
    void newOutputIsTold();
    void busNameBringsAServerWithoutASocket();

  private:
    static constexpr int kToldWithinMs = 10000;
    static constexpr int kQuietForMs = 1500;
    // Longer than any test: only the signs of a server bring the watch to it, never its own look.
    static constexpr std::chrono::hours kNoLook{1};

    void watch(const QDBusConnection& bus = QDBusConnection(QStringLiteral("no bus")));
    // Starts the server, then the watch; true once the watch has connected to it.
    bool startServerAndWatch();

    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<PulseSoundWatch> m_watch;
    std::unique_ptr<QSignalSpy> m_appeared;
};

void PulseSoundWatchTest::initTestCase_data()
{
    QTest::addColumn<SoundServer::Kind>("kind");
    QTest::newRow("PulseAudio") << SoundServer::Kind::PulseAudio;
    QTest::newRow("PipeWire") << SoundServer::Kind::PipeWire;
}

void PulseSoundWatchTest::init()
{
    QFETCH_GLOBAL(SoundServer::Kind, kind);
    if (!SoundServer::available(kind))
        QSKIP("the server's programs or pactl are not installed");
    m_server = std::make_unique<SoundServer>(kind);
}

void PulseSoundWatchTest::cleanup()
{
    m_appeared.reset();
    m_watch.reset();
    m_bus.reset();
    m_server.reset();
}

void PulseSoundWatchTest::watch(const QDBusConnection& bus)
{
    // Not connected to any bus unless given one: the watch then follows the socket alone.
    m_watch = std::make_unique<PulseSoundWatch>(bus, kNoLook);
    m_appeared = std::make_unique<QSignalSpy>(m_watch.get(), &PulseSoundWatch::appeared);
}

bool PulseSoundWatchTest::startServerAndWatch()
{
    if (!m_server->start())
        return false;
    watch();
    return QTest::qWaitFor([this] { return m_server->hasClient(QStringLiteral("Palmora")); },
                           kToldWithinMs);
}

void PulseSoundWatchTest::serverThereFromTheStartIsNoNews()
{
    QVERIFY(startServerAndWatch());
    QVERIFY(!m_appeared->wait(kQuietForMs));
}

void PulseSoundWatchTest::serverStartedLaterIsTold()
{
    watch();
    QTest::qWait(500); // the first attempt has failed
    QVERIFY(m_server->start());
    QTRY_VERIFY_WITH_TIMEOUT(!m_appeared->isEmpty(), kToldWithinMs);
}

void PulseSoundWatchTest::serverReturningIsTold()
{
    QVERIFY(startServerAndWatch());
    for (int round = 0; round < 2; ++round) {
        m_server->kill();
        QVERIFY(!m_appeared->wait(kQuietForMs)); // gone is no news
        const qsizetype before = m_appeared->size();
        QVERIFY(m_server->start());
        // PipeWire's sink, given as it answers, may be told as well.
        QTRY_VERIFY_WITH_TIMEOUT(m_appeared->size() > before, kToldWithinMs);
    }
}

void PulseSoundWatchTest::newOutputIsTold()
{
    QVERIFY(startServerAndWatch());
    const QString module =
        m_server
            ->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                     QStringLiteral("sink_name=test_headset")})
            .value_or(QString())
            .trimmed();
    QVERIFY(!module.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_appeared->size(), 1, kToldWithinMs);
    // An output going is not an output appearing.
    QVERIFY(m_server->pactl({QStringLiteral("unload-module"), module}));
    QVERIFY(!m_appeared->wait(kQuietForMs));
}

void PulseSoundWatchTest::busNameBringsAServerWithoutASocket()
{
    QFETCH_GLOBAL(SoundServer::Kind, kind);
    if (kind != SoundServer::Kind::PulseAudio)
        QSKIP("a PulseAudio daemon is what owns the name");
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(!m_bus->address().isEmpty());
    m_server = std::make_unique<SoundServer>(SoundServer::Kind::PulseAudioOverTcp);
    watch(m_bus->connect(QStringLiteral("watch")));
    QTest::qWait(500); // the first attempt has failed
    QVERIFY(m_server->start());
    QVERIFY(!m_appeared->wait(kQuietForMs)); // nothing has told of it yet
    QVERIFY(m_bus->connect(QStringLiteral("daemon"))
                .registerService(QStringLiteral("org.PulseAudio1")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_appeared->isEmpty(), kToldWithinMs);
}

QTEST_GUILESS_MAIN(PulseSoundWatchTest)
#include "PulseSoundWatchTest.moc"
