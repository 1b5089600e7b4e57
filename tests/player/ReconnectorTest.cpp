/*
 * Drives Reconnector through a FakeAudioPlayer and manual timers. A failure the player reports
 * arms the "retry" timer, and firing that timer calls the restart callback, which counts
 * m_restarts. Audio starting arms the "steady audio" timer. Draws come from m_draws in a cycle, so
 * each test fixes how the waits spread. init rebuilds every piece before each test, and tests
 * advance time only by reading a timer's interval and firing it.
 */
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
    void silenceAfterAnOutage_data();
    void silenceAfterAnOutage();
    void dropAfterSteadyAudioIsRetriedAtOnce();
    void shortAudioKeepsTheBackoffWhereItIs();
    void mendedOutputOrNetworkRetriesSoon_data();
    void mendedOutputOrNetworkRetriesSoon();
    void mendingStartsTheScheduleAfresh();
    void pauseCancelsAPendingRetry();
    void firstFailureOfAnOutageIsOneLineAndTheTroubleLasts();
    void causeFoundLaterChangesOnlyWhatIsSaid();
    void oneRetryPendingAtATime();

  private:
    // The timers are looked up by the names Reconnector gives them when it makes them.
    ManualTimer& retry() { return m_timers.named("retry"); }
    ManualTimer& steady() { return m_timers.named("steady audio"); }
    void drop(bool recoverable = true)
    {
        m_player->fail(QStringLiteral("connection dropped"), recoverable);
    }
    // Fails and retries, each attempt without audio, until the schedule has waited this long.
    void failFor(std::chrono::milliseconds outage)
    {
        // waited adds up the intervals the schedule chose, so the loop stops once their total
        // reaches outage.
        for (std::chrono::milliseconds waited(0); waited < outage; waited += retry().interval) {
            drop();
            retry().fire();
        }
    }

    ManualTimers m_timers;
    std::unique_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<Reconnector> m_reconnector;
    int m_restarts = 0;
    QList<double> m_draws; // cycled through, one a draw
    // The index of the next draw; it grows without bound and is taken modulo the list size.
    qsizetype m_drawn = 0;
};

void ReconnectorTest::init()
{
    // Cleared before construction so the count below sees only the two timers this Reconnector
    // makes.
    m_timers.made.clear();
    m_player = std::make_unique<FakeAudioPlayer>();
    m_restarts = 0;
    m_draws = {0.0};
    m_drawn = 0;
    m_reconnector = std::make_unique<Reconnector>(
        *m_player, [this] { ++m_restarts; }, m_timers.factory(),
        [this] { return m_draws.at(m_drawn++ % m_draws.size()); });
    QCOMPARE(m_timers.made.size(), 2);
}

void ReconnectorTest::silenceAfterAnOutage_data()
{
    // Every attempt fails at once until the outage ends; the attempt after that plays.
    QTest::addColumn<qint64>("outageMs");
    QTest::addColumn<bool>("recoverable");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<qint64>("silenceAtMostMs"); // from the end of the outage
    QTest::addColumn<int>("attemptsAtMost");

    // An unrecoverable failure may wait up to the one-minute cap and a recoverable one up to 30 s.
    // With a 3 s outage and draw 1.0, attempts fall at 0 s and 2 s and the next at 4 s, giving 1 s
    // of silence.
    QTest::newRow("a 404 while the source reconnects")
        << 3000LL << false << QList<double>{1.0} << 2000LL << 3;
    QTest::newRow("a 404 for 20 s, longest draws")
        << 20000LL << false << QList<double>{1.0} << 7000LL << 10;
    QTest::newRow("a 404 for 20 s, shortest draws")
        << 20000LL << false << QList<double>{0.0} << 7000LL << 20;
    QTest::newRow("refused for 20 s, mixed draws")
        << 20000LL << true << QList<double>{0.9, 0.1, 0.6} << 7000LL << 15;
    QTest::newRow("down for ten minutes")
        << 600000LL << true << QList<double>{1.0} << 30000LL << 40;
    QTest::newRow("not found for ten minutes")
        << 600000LL << false << QList<double>{1.0} << 60000LL << 30;
}

void ReconnectorTest::silenceAfterAnOutage()
{
    QFETCH(qint64, outageMs);
    QFETCH(bool, recoverable);
    QFETCH(QList<double>, draws);
    QFETCH(qint64, silenceAtMostMs);
    QFETCH(int, attemptsAtMost);

    m_draws = draws;
    std::chrono::milliseconds now(0);
    int attempts = 0;
    while (now < std::chrono::milliseconds(outageMs)) {
        ++attempts;
        m_player->fail(QStringLiteral("Not Found"), recoverable);
        QVERIFY(retry().isActive());
        // Every wait, including the first, must be at least 1 s.
        QVERIFY2(retry().interval >= 1s, "never a tight loop");
        if (attempts == 1)
            QVERIFY(retry().interval <= 2s); // the first retry within seconds, whatever failed
        // now advances by exactly what the schedule chose, and firing the timer counts one
        // restart.
        now += retry().interval;
        retry().fire();
    }
    QCOMPARE(m_restarts, attempts);
    // Silence is measured from the end of the outage to the first attempt at or after it.
    QVERIFY2(now.count() - outageMs <= silenceAtMostMs, QByteArray::number(now.count() - outageMs));
    QVERIFY2(attempts <= attemptsAtMost, QByteArray::number(attempts));
}

void ReconnectorTest::dropAfterSteadyAudioIsRetriedAtOnce()
{
    m_draws = {1.0};
    // Fifteen seconds of failures with draw 1.0 push the wait past the 2 s first step.
    failFor(15s);
    drop();
    QVERIFY(retry().interval > 2s);
    retry().fire();

    m_player->startAudio();
    // Audio counts as steady after it has lasted 2 s.
    QCOMPARE(steady().interval, 2s);
    steady().fire();
    drop(false); // whatever failed
    // After steady audio, the first failure is retried with no wait, whether recoverable or not.
    QCOMPARE(retry().interval, 0ms);
    retry().fire();
    drop(); // that attempt gave no audio: the schedule starts afresh
    // 2 s is the first step at draw 1.0.
    QCOMPARE(retry().interval, 2s);
}

void ReconnectorTest::shortAudioKeepsTheBackoffWhereItIs()
{
    m_draws = {1.0};
    failFor(12s);
    m_player->startAudio();
    drop(); // audio, but not steady: neither at once nor longer
    // The drop stopped the steady-audio timer before it fired, so this audio did not count as
    // steady.
    QVERIFY(!steady().isActive());
    const std::chrono::milliseconds reached = retry().interval;
    QVERIFY(reached > 2s);
    retry().fire();
    m_player->startAudio();
    drop();
    // A second short spell of audio leaves the wait exactly where it was, neither reset nor grown.
    QCOMPARE(retry().interval, reached);
    retry().fire();

    drop(); // no audio this time: this wait counts, and the next is longer
    QCOMPARE(retry().interval, reached);
    retry().fire();
    drop();
    QVERIFY(retry().interval > reached);
}

void ReconnectorTest::mendedOutputOrNetworkRetriesSoon_data()
{
    // "pending": a retry waits; "under way": an attempt has not yet given audio; "playing".
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("spreadMs");
    QTest::addColumn<int>("restartsAtOnce");
    QTest::addColumn<qint64>("retryAfterFailureMs"); // -1: no failure follows

    // A spread of 0 stands for the output coming back and 1000 ms for the network coming back. The
    // draw of 0.5 scales the whole spread, so a pending retry moves to 500 ms.
    QTest::newRow("output back, retry pending: now") << "pending" << 0LL << 1 << -1LL;
    QTest::newRow("network back, retry pending: within the spread")
        << "pending" << 1000LL << 0 << -1LL;
    QTest::newRow("output back during an attempt: its failure retried now")
        << "under way" << 0LL << 0 << 0LL;
    QTest::newRow("network back during an attempt: within the spread")
        << "under way" << 1000LL << 0 << 500LL;
    // The 1500 ms is the 2 s first step at draw 0.5.
    QTest::newRow("output back while playing: nothing to mend") << "playing" << 0LL << 0 << 1500LL;
}

void ReconnectorTest::mendedOutputOrNetworkRetriesSoon()
{
    QFETCH(QString, state);
    QFETCH(qint64, spreadMs);
    QFETCH(int, restartsAtOnce);
    QFETCH(qint64, retryAfterFailureMs);

    m_draws = {1.0};
    failFor(20s);
    if (state == QLatin1String("pending")) {
        drop();
        QVERIFY(retry().interval > 2s);
    } else if (state == QLatin1String("playing")) {
        m_player->startAudio();
    }
    const int before = m_restarts;
    // From here on every draw is the midpoint.
    m_draws = {0.5};
    m_reconnector->retrySoon(std::chrono::milliseconds(spreadMs));
    QCOMPARE(m_restarts - before, restartsAtOnce);
    if (state == QLatin1String("pending") && restartsAtOnce == 0) {
        QVERIFY(retry().isActive());
        QCOMPARE(retry().interval, std::chrono::milliseconds(spreadMs / 2));
    } else if (state != QLatin1String("pending")) {
        // Outside the pending case, retrySoon must leave no retry armed.
        QVERIFY(!retry().isActive());
    }
    if (retryAfterFailureMs < 0)
        return;
    drop();
    QCOMPARE(retry().interval, std::chrono::milliseconds(retryAfterFailureMs));
}

void ReconnectorTest::mendingStartsTheScheduleAfresh()
{
    m_draws = {1.0};
    failFor(20s);
    drop();
    m_reconnector->retrySoon(0ms);
    drop();
    // After retrySoon the next failure starts again at the 2 s first step, not at the wait reached
    // over 20 s.
    QCOMPARE(retry().interval, 2s);
}

void ReconnectorTest::pauseCancelsAPendingRetry()
{
    drop();
    // While not wanted, the pending retry is stopped, and neither failures nor retrySoon arm a new
    // one.
    m_reconnector->setWanted(false);
    QVERIFY(!retry().isActive());
    drop(); // the paused item ending is no reason to restart
    m_reconnector->retrySoon(0ms);
    QVERIFY(!retry().isActive());
    QCOMPARE(m_restarts, 0);

    m_reconnector->setWanted(true);
    drop();
    // 1 s is the first step at the default draw of 0.0.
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
    // Standard output gets one line per outage: the repeated Not Found is printed once, and the
    // drop after audio opens a new outage.
    QCOMPARE(out.lines(), QStringList({"Not Found", "connection dropped"}));
    // trouble carries the message on the first failure, is cleared when audio returns, and carries
    // the new message on the next drop.
    QCOMPARE(trouble.size(), 3);
    QCOMPARE(trouble.at(0).at(0).toString(), QStringLiteral("Not Found"));
    QCOMPARE(trouble.at(1).at(0).toString(), QString()); // audio came back
    QCOMPARE(trouble.at(2).at(0).toString(), QStringLiteral("connection dropped"));

    m_reconnector->setWanted(false);
    // Pausing clears the trouble message.
    QCOMPARE(trouble.last().at(0).toString(), QString());
}

void ReconnectorTest::causeFoundLaterChangesOnlyWhatIsSaid()
{
    using Cause = PlaybackFailure::Cause;
    QSignalSpy trouble(m_reconnector.get(), &Reconnector::trouble);
    drop();
    const auto interval = retry().interval;
    // A cause found later repeats the same message with the cause attached but does not restart or
    // rearm the retry timer.
    m_player->findCause(Cause::NoNetwork);
    QCOMPARE(trouble.size(), 2);
    QCOMPARE(trouble.last().at(0).toString(), QStringLiteral("connection dropped"));
    QCOMPARE(trouble.last().at(1).value<Cause>(), Cause::NoNetwork);
    QCOMPARE(retry().starts, 1);
    QCOMPARE(retry().interval, interval);

    // Once the stream plays again, or the listener has paused, there is nothing to explain.
    retry().fire();
    m_player->startAudio();
    m_player->findCause(Cause::NoNetwork);
    m_reconnector->setWanted(false);
    m_player->findCause(Cause::NoNetwork);
    // After audio returned, neither findCause nor pausing emits again: the third signal is the
    // clearing on audio.
    QCOMPARE(trouble.size(), 3);
    QCOMPARE(trouble.last().at(0).toString(), QString());
}

void ReconnectorTest::oneRetryPendingAtATime()
{
    drop();
    drop();
    drop();
    // Further failures while a retry waits do not restart its timer, and one firing gives one
    // restart.
    QCOMPARE(retry().starts, 1);
    retry().fire();
    QCOMPARE(m_restarts, 1);
}

QTEST_GUILESS_MAIN(ReconnectorTest)
#include "ReconnectorTest.moc"
