#include "player/Reconnector.h"

#include "FakeAudioPlayer.h"
#include "ManualTimers.h"
#include "tests/support/OutputCapture.h"

#include <QTest>

using namespace std::chrono_literals;

// The reconnection schedule as seen from outside: when restarts happen, and when they do not.
class ReconnectorTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void restartsAfterGrowingDelays();
    void steadyAudioResetsTheSchedule();
    void pauseCancelsAPendingRetry();
    void fatalFailureStopsRetryingWithOneLine_data();
    void fatalFailureStopsRetryingWithOneLine();
    void oneRetryPendingAtATime();

  private:
    ManualTimer& retry() { return *m_timers.made.at(0); }
    ManualTimer& steady() { return *m_timers.made.at(1); }

    ManualTimers m_timers;
    std::unique_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<Reconnector> m_reconnector;
    int m_restarts = 0;
};

void ReconnectorTest::init()
{
    m_timers.made.clear();
    m_player = std::make_unique<FakeAudioPlayer>();
    m_restarts = 0;
    m_reconnector = std::make_unique<Reconnector>(
        *m_player, [this] { ++m_restarts; }, m_timers.factory(), [] { return 0.0; });
    QCOMPARE(m_timers.made.size(), 2);
}

void ReconnectorTest::restartsAfterGrowingDelays()
{
    const QList<std::chrono::milliseconds> expected{1s, 2s, 4s, 8s, 16s, 30s, 30s};
    for (int i = 0; i < expected.size(); ++i) {
        m_player->fail(QStringLiteral("connection dropped"));
        QVERIFY(retry().isActive());
        QCOMPARE(retry().interval, expected.at(i));
        QVERIFY(!retry().repeating);
        QCOMPARE(m_restarts, i);
        retry().fire();
        QCOMPARE(m_restarts, i + 1);
    }
}

void ReconnectorTest::steadyAudioResetsTheSchedule()
{
    m_player->fail(QStringLiteral("connection dropped"));
    retry().fire();

    // Audio that fails before it has been steady does not reset the schedule...
    m_player->startAudio();
    QVERIFY(steady().isActive());
    QCOMPARE(steady().interval, 20s);
    m_player->fail(QStringLiteral("connection dropped"));
    QVERIFY(!steady().isActive());
    QCOMPARE(retry().interval, 2s);
    retry().fire();

    // ...audio that stays does.
    m_player->startAudio();
    steady().fire();
    m_player->fail(QStringLiteral("connection dropped"));
    QCOMPARE(retry().interval, 1s);
}

void ReconnectorTest::pauseCancelsAPendingRetry()
{
    m_player->fail(QStringLiteral("connection dropped"));
    m_reconnector->setWanted(false);
    QVERIFY(!retry().isActive());
    m_player->fail(QStringLiteral("connection dropped")); // the paused item ending is no reason
    QVERIFY(!retry().isActive());
    QCOMPARE(m_restarts, 0);

    m_reconnector->setWanted(true);
    m_player->fail(QStringLiteral("connection dropped"));
    QCOMPARE(retry().interval, 1s); // the schedule starts afresh
    retry().fire();
    QCOMPARE(m_restarts, 1);
}

void ReconnectorTest::fatalFailureStopsRetryingWithOneLine_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("while playing") << false << QStringList{"Playback stopped: HTTP 404"};
    // The player's own line about a failed start has said it already.
    QTest::newRow("at the start") << true << QStringList{};
}

void ReconnectorTest::fatalFailureStopsRetryingWithOneLine()
{
    QFETCH(bool, atStart);
    QFETCH(QStringList, lines);
    OutputCapture out(STDOUT_FILENO);
    m_player->fail(QStringLiteral("HTTP 404"), false, atStart);
    QVERIFY(!retry().isActive());
    QCOMPARE(out.lines(), lines);
}

void ReconnectorTest::oneRetryPendingAtATime()
{
    m_player->fail(QStringLiteral("connection dropped"));
    m_player->fail(QStringLiteral("connection dropped"));
    m_player->fail(QStringLiteral("connection dropped"));
    QCOMPARE(retry().starts, 1);
    retry().fire();
    QCOMPARE(m_restarts, 1);
}

QTEST_GUILESS_MAIN(ReconnectorTest)
#include "ReconnectorTest.moc"
