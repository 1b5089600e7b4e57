#include "player/Reconnector.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

class SilentPlayer : public AudioPlayer
{
  public:
    void replaceCurrentItem(std::shared_ptr<PlayerItem>) override {}
    void play() override {}
    void pause() override {}
    std::optional<QString> error() const override { return std::nullopt; }
};

const PlaybackFailure kDropped{QStringLiteral("connection dropped"), true};
const PlaybackFailure kMissing{QStringLiteral("HTTP 404"), false};

} // namespace

// The reconnection schedule as seen from outside: when restarts happen, and when they do not.
class ReconnectorTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void restartsAfterGrowingDelays();
    void steadyAudioResetsTheSchedule();
    void pauseCancelsAPendingRetry();
    void fatalFailureStopsRetrying();
    void oneRetryPendingAtATime();

  private:
    std::unique_ptr<SilentPlayer> m_player;
    std::unique_ptr<Reconnector> m_reconnector;
    int m_restarts = 0;
};

void ReconnectorTest::init()
{
    m_player = std::make_unique<SilentPlayer>();
    m_restarts = 0;
    m_reconnector = std::make_unique<Reconnector>(*m_player, [this] { ++m_restarts; });
    m_reconnector->setJitter([] { return 0.0; });
}

void ReconnectorTest::restartsAfterGrowingDelays()
{
    emit m_player->playbackFailed(kDropped);
    QVERIFY(m_reconnector->isRetryPending());
    QTest::qWait(700);
    QCOMPARE(m_restarts, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, 1000); // about 1 s after the failure

    emit m_player->playbackFailed(kDropped);
    QTest::qWait(1500);
    QCOMPARE(m_restarts, 1); // the second wait is 2 s
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 2, 1500);
    QCOMPARE(m_reconnector->attempt(), 2);
}

void ReconnectorTest::steadyAudioResetsTheSchedule()
{
    m_reconnector->setSteadyInterval(100ms);
    emit m_player->playbackFailed(kDropped);
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, 2000);
    QCOMPARE(m_reconnector->attempt(), 1);

    // Audio that fails before it has been steady does not reset the schedule...
    emit m_player->audioStarted();
    emit m_player->playbackFailed(kDropped);
    QCOMPARE(m_reconnector->attempt(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 2, 3000);

    // ...audio that stays does.
    emit m_player->audioStarted();
    QTRY_COMPARE(m_reconnector->attempt(), 0);
}

void ReconnectorTest::pauseCancelsAPendingRetry()
{
    emit m_player->playbackFailed(kDropped);
    m_reconnector->setWanted(false);
    QVERIFY(!m_reconnector->isRetryPending());
    emit m_player->playbackFailed(kDropped); // the paused item ending is no reason to restart
    QTest::qWait(1300);
    QCOMPARE(m_restarts, 0);

    m_reconnector->setWanted(true);
    emit m_player->playbackFailed(kDropped);
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, 2000);
}

void ReconnectorTest::fatalFailureStopsRetrying()
{
    emit m_player->playbackFailed(kMissing);
    QVERIFY(!m_reconnector->isRetryPending());
    QTest::qWait(1300);
    QCOMPARE(m_restarts, 0);
}

void ReconnectorTest::oneRetryPendingAtATime()
{
    emit m_player->playbackFailed(kDropped);
    emit m_player->playbackFailed(kDropped);
    emit m_player->playbackFailed(kDropped);
    QCOMPARE(m_reconnector->attempt(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_restarts, 1, 2000);
    QTest::qWait(300);
    QCOMPARE(m_restarts, 1);
}

QTEST_GUILESS_MAIN(ReconnectorTest)
#include "ReconnectorTest.moc"
