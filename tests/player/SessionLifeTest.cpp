/*
 * Uses the Screen harness to check how the network coming back, the sound output coming back,
 * sleep and waking affect playback and polling; the controller is s.c(), with a fake player, retry
 * and poll timers and a fake HTTP client around it. Each row views the screen, pauses it if asked,
 * clears the player's call log and then plays its steps. The player calls, whether a retry is
 * armed and the playing state are then compared. playingChanged must never fire, since none of
 * these events changes what the listener asked for.
 */
#include "PlayerScreen.h"

using namespace std::chrono_literals;

// The session's life as the player screen sees it: the network coming back, sleep and waking.
class SessionLifeTest : public QObject
{
    Q_OBJECT

  private slots:
    void playbackFollowsTheSession_data();
    void playbackFollowsTheSession();
    void networkBackAndWakingPollAtOnce_data();
    void networkBackAndWakingPollAtOnce();
    void networkBackStartsTheRetryScheduleAfresh();
};

namespace {

// The network's return, and the moment within a second that a pending retry waits for.
void networkBackWithinASecond(Screen& s)
{
    s.c().networkBack();
    // networkBack may arm the retry with a short spread; the helper fires it so the restart shows
    // up in the calls.
    if (!s.retryTimer().isActive())
        return;
    QVERIFY(s.retryTimer().interval < 1s);
    s.retryTimer().fire();
}

} // namespace

void SessionLifeTest::playbackFollowsTheSession_data()
{
    QTest::addColumn<bool>("playing");
    // "fail" (a recoverable failure of the stream), "network", "output" (the sound output back),
    // "sleep", "wake".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("retryPending");

    // A restart shows as a replace with the stream URL followed by play.
    const QString replace = "replace " + kStream.toString();
    QTest::newRow("network back: the pending retry within a second")
        << true << QStringList{"fail", "network"} << QStringList{replace, "play"} << false;
    QTest::newRow("network back, nothing pending")
        << true << QStringList{"network"} << QStringList{} << false;
    QTest::newRow("network back while paused")
        << false << QStringList{"network"} << QStringList{} << false;
    QTest::newRow("sound output back: the pending retry now")
        << true << QStringList{"fail", "output"} << QStringList{replace, "play"} << false;
    QTest::newRow("sound output back while paused")
        << false << QStringList{"fail", "output"} << QStringList{} << false;
    QTest::newRow("sleep stops the stream")
        << true << QStringList{"sleep"} << QStringList{"pause"} << false;
    QTest::newRow("sleep cancels a pending retry")
        << true << QStringList{"fail", "sleep"} << QStringList{"pause"} << false;
    // While asleep a failure is not retried, and the network coming back starts nothing.
    QTest::newRow("no retry while asleep")
        << true << QStringList{"sleep", "fail", "network"} << QStringList{"pause"} << false;
    QTest::newRow("waking restarts at the live point")
        << true << QStringList{"sleep", "wake"} << QStringList{"pause", replace, "play"} << false;
    QTest::newRow("failures are retried again after waking")
        << true << QStringList{"sleep", "wake", "fail"} << QStringList{"pause", replace, "play"}
        << true;
    // Waking restarts the stream even without a sleep before it.
    QTest::newRow("waking without a sleep before")
        << true << QStringList{"wake"} << QStringList{replace, "play"} << false;
    QTest::newRow("paused: sleep and waking leave it paused")
        << false << QStringList{"sleep", "wake", "fail"} << QStringList{} << false;
}

void SessionLifeTest::playbackFollowsTheSession()
{
    QFETCH(bool, playing);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    QFETCH(bool, retryPending);

    Screen s;
    s.c().view();
    if (!playing)
        s.c().playPause();
    // Drops the calls made by viewing and pausing so only the steps' calls remain.
    s.player.calls.clear();
    QSignalSpy wish(&s.c(), &MainViewController::playingChanged);

    for (const QString& step : steps) {
        if (step == QLatin1String("fail"))
            s.player.fail(QStringLiteral("connection dropped"));
        else if (step == QLatin1String("network"))
            networkBackWithinASecond(s);
        else if (step == QLatin1String("output"))
            s.c().soundOutputBack();
        else if (step == QLatin1String("sleep"))
            s.c().aboutToSleep();
        else if (step == QLatin1String("wake"))
            s.c().resumed();
    }
    QCOMPARE(s.player.calls, calls);
    QCOMPARE(s.retryTimer().isActive(), retryPending);
    QCOMPARE(s.c().isPlaying(), playing);
    QCOMPARE(wish.size(), 0);
}

void SessionLifeTest::networkBackAndWakingPollAtOnce_data()
{
    QTest::addColumn<bool>("wake");
    QTest::newRow("network back") << false;
    QTest::newRow("waking") << true;
}

void SessionLifeTest::networkBackAndWakingPollAtOnce()
{
    QFETCH(bool, wake);
    Screen s;
    s.c().view();
    // Request and poll-start counts are taken before the event so only its effect is measured.
    const qsizetype asked = s.http.urls.size();
    const int starts = s.pollTimer().starts;

    if (wake)
        s.c().resumed();
    else
        s.c().networkBack();
    // The event asks for the status at once, one request more.
    QCOMPARE(s.http.urls.size(), asked + 1);
    QCOMPARE(s.http.urls.last(), kStatus);
    // The next poll counts from now, still every 3 s.
    QCOMPARE(s.pollTimer().starts, starts + 1);
    QVERIFY(s.pollTimer().isActive());
    QVERIFY(s.pollTimer().repeating);
    QCOMPARE(s.pollTimer().interval, 3000ms);
}

void SessionLifeTest::networkBackStartsTheRetryScheduleAfresh()
{
    Screen s;
    s.c().view();
    // Twelve failed attempts move the wait past the 2 s first step; the network coming back must
    // bring it down to the first step again.
    for (int i = 0; i < 12; ++i) {
        s.player.fail(QStringLiteral("connection dropped"));
        s.retryTimer().fire();
    }
    s.player.fail(QStringLiteral("connection dropped"));
    QVERIFY(s.retryTimer().interval > 2s); // twelve failed attempts: past the first step

    networkBackWithinASecond(s);
    s.player.fail(QStringLiteral("connection dropped"));
    QVERIFY(s.retryTimer().interval <= 2s);
}

QTEST_MAIN(SessionLifeTest)
#include "SessionLifeTest.moc"
