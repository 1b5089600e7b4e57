/*
 * Drives SleepTimer against a FakeAudioPlayer, a Volume restored from FakeUserDefaults at 0.8, and
 * ManualTimers, so time moves only when a test fires a named timer by hand: "sleep timer" for the
 * minute ticks, "sleep fade start" armed for 30 s, and the repeating "sleep fade". Each test gets
 * fresh objects from init. The tests check that the fade only lowers the player's volume, and that
 * the listener's 0.8, or a level set mid-fade, comes back when the timer ends, is cancelled or is
 * started again.
 */
#include "player/SleepTimer.h"

#include "FakeAudioPlayer.h"
#include "FakeUserDefaults.h"
#include "ManualTimers.h"
#include "config/Preferences.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The sleep timer on timers the test fires: the count of minutes, the fade at the end, and the
// listener's volume given back whichever way the timer ends.
class SleepTimerTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void countsDownFadesOutAndEnds_data();
    void countsDownFadesOutAndEnds();
    void cancellingMidFadeGivesTheVolumeBack();
    void startingAgainCountsAfresh();
    void theFadeFollowsTheListenersVolume();

  private:
    // Fires the fade's start and all of its steps but the last.
    void fadeAlmostOut();

    std::unique_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<FakeUserDefaults> m_defaults;
    std::unique_ptr<Volume> m_volume;
    std::unique_ptr<ManualTimers> m_timers;
    // Built on the three members above and declared after them, so it is destroyed before them.
    std::unique_ptr<SleepTimer> m_sleep;
};

void SleepTimerTest::init()
{
    m_player = std::make_unique<FakeAudioPlayer>();
    m_defaults = std::make_unique<FakeUserDefaults>();
    // Volume restores this 0.8 in the next line, so 0.8 is the level the tests expect back after a
    // fade.
    m_defaults->user.insert(QString::fromLatin1(kVolumeKey), 0.8);
    m_volume = std::make_unique<Volume>(*m_player, *m_defaults);
    m_timers = std::make_unique<ManualTimers>();
    m_sleep = std::make_unique<SleepTimer>(*m_player, *m_volume, m_timers->factory());
}

void SleepTimerTest::cleanup()
{
    // Drops the sleep timer before the next init replaces the player, volume and timers it was
    // built on, so it never outlives them.
    m_sleep.reset();
}

void SleepTimerTest::fadeAlmostOut()
{
    ManualTimer& start = m_timers->named("sleep fade start");
    QVERIFY(start.active);
    QCOMPARE(start.interval, 30s);
    start.fire();
    ManualTimer& fade = m_timers->named("sleep fade");
    QVERIFY(fade.active && fade.repeating);
    // The number of fade intervals in kSleepFade, truncated. The loop fires one fewer, e.g. a fade
    // of ten intervals gets nine fires, leaving the last step to the caller.
    const int steps = int(kSleepFade / fade.interval);
    double last = m_player->currentVolume;
    for (int step = 1; step < steps; ++step) {
        fade.fire();
        QVERIFY2(m_player->currentVolume < last, qPrintable(QString::number(step)));
        last = m_player->currentVolume;
    }
    // After all but one step the sound is nearly gone but not yet silent, so the final fire is the
    // one that reaches zero.
    QVERIFY(last > 0.0 && last < 0.05);
}

void SleepTimerTest::countsDownFadesOutAndEnds_data()
{
    QTest::addColumn<int>("minutes");
    QTest::newRow("one minute") << 1;
    QTest::newRow("a quarter of an hour") << 15;
}

void SleepTimerTest::countsDownFadesOutAndEnds()
{
    QFETCH(int, minutes);
    QSignalSpy left(m_sleep.get(), &SleepTimer::minutesLeftChanged);
    QSignalSpy up(m_sleep.get(), &SleepTimer::timeUp);
    // -1 marks that timeUp never came. The lambda records the player's volume at the moment timeUp
    // is emitted.
    double volumeAtTimeUp = -1;
    connect(m_sleep.get(), &SleepTimer::timeUp, this,
            [&] { volumeAtTimeUp = m_player->currentVolume; });

    m_sleep->start(std::chrono::minutes(minutes));
    QCOMPARE(m_sleep->minutesLeft(), minutes);
    ManualTimer& minute = m_timers->named("sleep timer");
    // Fires minutes - 1 ticks. With one minute the loop is skipped and the fade start must already
    // be armed by start, as fadeAlmostOut checks.
    for (int passed = 1; passed < minutes; ++passed) {
        QVERIFY(!m_timers->named("sleep fade start").active);
        minute.fire();
        QCOMPARE(m_sleep->minutesLeft(), minutes - passed);
        QCOMPARE(m_player->currentVolume, 0.8); // full until the last half minute
    }
    // One emission more than the ticks fired: 15 minutes gives 14 ticks and 15 emissions.
    QCOMPARE(left.size(), minutes);
    fadeAlmostOut();
    QCOMPARE(up.size(), 0);
    m_timers->named("sleep fade").fire();

    QCOMPARE(up.size(), 1);
    // The fade reached silence before timeUp went out, and the volume is given back only
    // afterwards.
    QCOMPARE(volumeAtTimeUp, 0.0);
    QVERIFY(!m_sleep->isRunning());
    // Once the timer has ended, the last minutesLeftChanged carries an empty optional.
    QCOMPARE(left.last().first().value<std::optional<int>>(), std::nullopt);
    // The next play sounds at the listener's volume, which was never stored faded.
    QCOMPARE(m_player->currentVolume, 0.8);
    QCOMPARE(m_defaults->user.value(QString::fromLatin1(kVolumeKey)), QVariant(0.8));
    for (const char* name : {"sleep timer", "sleep fade start", "sleep fade"})
        QVERIFY2(!m_timers->named(name).active, name);
}

void SleepTimerTest::cancellingMidFadeGivesTheVolumeBack()
{
    QSignalSpy up(m_sleep.get(), &SleepTimer::timeUp);
    m_sleep->start(1min);
    fadeAlmostOut();
    m_sleep->cancel();
    // Cancel restores the full 0.8 at once, even from a nearly silent fade.
    QCOMPARE(m_player->currentVolume, 0.8);
    QVERIFY(!m_sleep->isRunning());
    QVERIFY(!m_timers->named("sleep fade").active);
    QCOMPARE(up.size(), 0);
}

void SleepTimerTest::startingAgainCountsAfresh()
{
    m_sleep->start(1min);
    m_timers->named("sleep fade start").fire();
    m_timers->named("sleep fade").fire();
    QVERIFY(m_player->currentVolume < 0.8);

    // Restarting mid-fade resets the count and duration, restores 0.8 and disarms both fade
    // timers, leaving only the minute timer running.
    m_sleep->start(30min);
    QCOMPARE(m_sleep->minutesLeft(), 30);
    QCOMPARE(m_sleep->duration(), 30min);
    QCOMPARE(m_player->currentVolume, 0.8);
    QVERIFY(!m_timers->named("sleep fade").active);
    QVERIFY(!m_timers->named("sleep fade start").active);
    QVERIFY(m_timers->named("sleep timer").active);
}

void SleepTimerTest::theFadeFollowsTheListenersVolume()
{
    m_sleep->start(1min);
    m_timers->named("sleep fade start").fire();
    ManualTimer& fade = m_timers->named("sleep fade");
    fade.fire();
    // The fade's factor after one step, e.g. 0.76 / 0.8 = 0.95.
    const double share = m_player->currentVolume / 0.8;
    m_volume->setLevel(0.4); // the wheel over the icon, mid-fade
    fade.fire();
    // With a share of 0.95, the volume must fall below 0.38 and stay above 0.342, so the fade
    // scales the new level rather than carrying on from 0.8.
    QVERIFY(m_player->currentVolume < 0.4 * share);
    QVERIFY(m_player->currentVolume > 0.4 * share * 0.9);
    m_sleep->cancel();
    // Cancel gives back the level set mid-fade, not the one the fade started from.
    QCOMPARE(m_player->currentVolume, 0.4);
}

QTEST_GUILESS_MAIN(SleepTimerTest)
#include "SleepTimerTest.moc"
