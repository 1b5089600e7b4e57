#include "player/Reconnector.h"

#include "FakeAudioPlayer.h"
#include "ManualTimers.h"
#include "tests/support/OutputCapture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The reconnection schedule as seen from outside: when restarts happen, and what is said.
class ReconnectorTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void backoffGrowsWhileAttemptsGiveNoAudio();
    void dropAfterSteadyAudioIsRetriedAtOnce();
    void shortAudioKeepsTheBackoffWhereItIs();
    void persistentFailuresAreRetriedEveryMinute();
    void pauseCancelsAPendingRetry();
    void firstFailureOfAnOutageIsOneLineAndTheTroubleLasts();
    void oneRetryPendingAtATime();

  private:
    ManualTimer& retry() { return m_timers.named("retry"); }
    ManualTimer& steady() { return m_timers.named("steady audio"); }
    void drop(bool recoverable = true)
    {
        m_player->fail(QStringLiteral("connection dropped"), recoverable);
    }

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

void ReconnectorTest::backoffGrowsWhileAttemptsGiveNoAudio()
{
    const QList<std::chrono::milliseconds> expected{1s, 2s, 4s, 8s, 16s, 30s, 30s};
    for (int i = 0; i < expected.size(); ++i) {
        drop();
        QVERIFY(retry().isActive());
        QCOMPARE(retry().interval, expected.at(i));
        QVERIFY(!retry().repeating);
        QCOMPARE(m_restarts, i);
        retry().fire();
        QCOMPARE(m_restarts, i + 1);
    }
}

void ReconnectorTest::dropAfterSteadyAudioIsRetriedAtOnce()
{
    drop();
    retry().fire();
    drop();
    retry().fire(); // two failed attempts: the next wait would be 4 s

    m_player->startAudio();
    QCOMPARE(steady().interval, 2s);
    steady().fire();
    drop();
    QCOMPARE(retry().interval, 0ms);
    retry().fire();
    drop(); // that attempt gave no audio: the schedule starts afresh
    QCOMPARE(retry().interval, 1s);
}

void ReconnectorTest::shortAudioKeepsTheBackoffWhereItIs()
{
    drop();
    retry().fire();
    m_player->startAudio();
    drop(); // audio, but not steady: neither at once nor longer
    QVERIFY(!steady().isActive());
    QCOMPARE(retry().interval, 2s);
    retry().fire();
    m_player->startAudio();
    drop();
    QCOMPARE(retry().interval, 2s);
}

void ReconnectorTest::persistentFailuresAreRetriedEveryMinute()
{
    for (int i = 0; i < 3; ++i) {
        drop(false);
        QCOMPARE(retry().interval, 60s);
        retry().fire();
    }
    QCOMPARE(m_restarts, 3);
    drop(); // a transient one after them starts the back-off where it was
    QCOMPARE(retry().interval, 1s);
}

void ReconnectorTest::pauseCancelsAPendingRetry()
{
    drop();
    m_reconnector->setWanted(false);
    QVERIFY(!retry().isActive());
    drop(); // the paused item ending is no reason to restart
    QVERIFY(!retry().isActive());
    QCOMPARE(m_restarts, 0);

    m_reconnector->setWanted(true);
    drop();
    QCOMPARE(retry().interval, 1s); // the schedule starts afresh
    retry().fire();
    QCOMPARE(m_restarts, 1);
}

void ReconnectorTest::firstFailureOfAnOutageIsOneLineAndTheTroubleLasts()
{
    QSignalSpy trouble(m_reconnector.get(), &Reconnector::trouble);
    OutputCapture out(STDOUT_FILENO);
    m_player->fail(QStringLiteral("Not Found"), false);
    retry().fire();
    m_player->fail(QStringLiteral("Not Found"), false);
    retry().fire();
    m_player->startAudio();
    drop();
    QCOMPARE(out.lines(), QStringList({"Not Found", "connection dropped"}));
    QCOMPARE(trouble.size(), 3);
    QCOMPARE(trouble.at(0).at(0).toString(), QStringLiteral("Not Found"));
    QCOMPARE(trouble.at(1).at(0).toString(), QString()); // audio came back
    QCOMPARE(trouble.at(2).at(0).toString(), QStringLiteral("connection dropped"));

    m_reconnector->setWanted(false);
    QCOMPARE(trouble.last().at(0).toString(), QString());
}

void ReconnectorTest::oneRetryPendingAtATime()
{
    drop();
    drop();
    drop();
    QCOMPARE(retry().starts, 1);
    retry().fire();
    QCOMPARE(m_restarts, 1);
}

QTEST_GUILESS_MAIN(ReconnectorTest)
#include "ReconnectorTest.moc"
