#include "PlayerScreen.h"

// Play/pause from the button and the media key, the error line, and reconnection.
class TransportTest : public QObject
{
    Q_OBJECT

  private slots:
    void togglePausesThenResumesAtTheLivePoint();
    void mediaKeys_data();
    void mediaKeys();
    void errorRightAfterPlayIsOneLine();
    void droppedStreamComesBackWhilePlaying();
};

void TransportTest::togglePausesThenResumesAtTheLivePoint()
{
    Screen s;
    s.c().view();
    QSignalSpy playing(&s.c(), &MainViewController::playingChanged);
    const auto first = s.c().song();
    s.player.calls.clear();

    s.c().playPause(nullptr);
    QVERIFY(!s.c().isPlaying());
    QCOMPARE(s.player.calls, QStringList{"pause"});
    QCOMPARE(s.c().song(), first); // the paused item stays
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().playImage().cacheKey());

    s.c().playPause(nullptr);
    QVERIFY(s.c().isPlaying());
    QCOMPARE(s.player.calls, QStringList({"pause", "replace " + kStream.toString(), "play"}));
    QVERIFY(s.c().song() != first);
    QCOMPARE(s.c().song()->url(), kStream);
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().pauseImage().cacheKey());

    s.c().updateBtn();
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().pauseImage().cacheKey());
    QCOMPARE(playing.size(), 2);
    QCOMPARE(playing.at(0).at(0).toBool(), false);
    QCOMPARE(playing.at(1).at(0).toBool(), true);
}

void TransportTest::mediaKeys_data()
{
    QTest::addColumn<QList<qint32>>("events");
    QTest::addColumn<bool>("playingAfter");
    QTest::addColumn<int>("toggles");

    QTest::newRow("press: down then up") << QList<qint32>{0x00100A00, 0x00100B00} << false << 1;
    QTest::newRow("held: repeated downs")
        << QList<qint32>{0x00100A00, 0x00100A01, 0x00100A01} << false << 3;
    QTest::newRow("two presses") << QList<qint32>{0x00100A00, 0x00100B00, 0x00100A00, 0x00100B00}
                                 << true << 2;
    QTest::newRow("other key") << QList<qint32>{0x00110A00, 0x00130A00} << true << 0;
}

void TransportTest::mediaKeys()
{
    QFETCH(QList<qint32>, events);
    QFETCH(bool, playingAfter);
    QFETCH(int, toggles);

    Screen s;
    s.c().view();
    QSignalSpy playing(&s.c(), &MainViewController::playingChanged);
    for (qint32 data1 : events)
        s.c().mediaKeyTap(nullptr, MediaKeyEvent{data1});
    QCOMPARE(s.c().isPlaying(), playingAfter);
    QCOMPARE(playing.size(), toggles);
}

void TransportTest::errorRightAfterPlayIsOneLine()
{
    Screen s;
    s.player.nextError = QStringLiteral("no element handles this address");
    StdoutCapture out;
    s.c().view();
    s.player.nextError.reset();
    s.c().playPause(nullptr);
    s.c().playPause(nullptr);
    QCOMPARE(out.lines(), QStringList{"no element handles this address"});
    QVERIFY(s.c().isPlaying());
}

void TransportTest::droppedStreamComesBackWhilePlaying()
{
    Screen s;
    s.c().view();
    s.player.calls.clear();

    s.player.fail(QStringLiteral("connection dropped"));
    QTRY_COMPARE_WITH_TIMEOUT(s.player.calls,
                              QStringList({"replace " + kStream.toString(), "play"}), 2000);
    QVERIFY(s.c().isPlaying());

    // Paused: a failure of the paused item is no reason to restart.
    s.c().playPause(nullptr);
    s.player.calls.clear();
    s.player.fail(QStringLiteral("connection dropped"));
    QTest::qWait(1300);
    QVERIFY(s.player.calls.isEmpty());
    QVERIFY(!s.c().isPlaying());
}

QTEST_MAIN(TransportTest)
#include "TransportTest.moc"
