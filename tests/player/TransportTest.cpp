/*
 * Runs the player screen's controller over a fake player and checks play/pause from its button and
 * from media-key events. It also checks what a playback failure prints, the retry timer the
 * failure arms, and the reconnection that follows. The fake player records its calls by name, so
 * tests clear them after view() and then compare the exact sequence. In these tests, a resume and
 * a retry both show as "replace" with the stream URL followed by "play".
 */
#include "PlayerScreen.h"
#include "player/Images.h"

using namespace std::chrono_literals;

// Registers std::chrono::milliseconds with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(std::chrono::milliseconds)

// Play/pause from the button and the media key, the error line, and reconnection.
class TransportTest : public QObject
{
    Q_OBJECT

  private slots:
    void togglePausesThenResumesAtTheLivePoint();
    void mediaKeys_data();
    void mediaKeys();
    void failureAtStart_data();
    void failureAtStart();
    void droppedStreamComesBackWhilePlaying();
};

void TransportTest::togglePausesThenResumesAtTheLivePoint()
{
    Screen s;
    s.c().view();
    QSignalSpy playing(&s.c(), &MainViewController::playingChanged);
    const auto first = s.player.current;
    // Clears the calls view() made, so only those of the toggles below are compared.
    s.player.calls.clear();
    const auto shows = [&s](const QString& image) {
        const QImage expected = imageNamed(image).pixmap(16).toImage();
        // A null expected image would equal a null icon render, so a missing image fails the check
        // instead of passing.
        return !expected.isNull() && s.o().playPauseBtn->icon().pixmap(16).toImage() == expected;
    };

    s.c().playPause();
    QVERIFY(!s.c().isPlaying());
    QCOMPARE(s.player.calls, QStringList{"pause"});
    QCOMPARE(s.player.current, first); // the paused item stays
    QVERIFY(shows(QStringLiteral("Play")));

    s.c().playPause();
    QVERIFY(s.c().isPlaying());
    // Resuming does not unpause the held item: it replaces it with a fresh one on kStream, so
    // playback restarts at the live point.
    QCOMPARE(s.player.calls, QStringList({"pause", "replace " + kStream.toString(), "play"}));
    QVERIFY(s.player.current != first);
    QCOMPARE(s.player.current->url(), kStream);
    QVERIFY(shows(QStringLiteral("Pause")));

    QCOMPARE(playing.size(), 2);
    QCOMPARE(playing.at(0).at(0).toBool(), false);
    QCOMPARE(playing.at(1).at(0).toBool(), true);
}

void TransportTest::mediaKeys_data()
{
    QTest::addColumn<QList<qint32>>("events");
    QTest::addColumn<bool>("playingAfter");
    QTest::addColumn<int>("toggles");

    // Each row gives raw data1 values fed in order, the state expected after, and the count of
    // playingChanged emissions. The screen starts out playing, so an odd count ends paused, and an
    // even count, zero included, ends playing.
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

void TransportTest::failureAtStart_data()
{
    QTest::addColumn<bool>("recoverable");
    QTest::newRow("an output that would not open") << true;
    QTest::newRow("not a stream address") << false;
}

void TransportTest::failureAtStart()
{
    QFETCH(bool, recoverable);

    Screen s;
    // Capturing starts before view(), so the failure's message line is caught on standard output.
    OutputCapture out(STDOUT_FILENO);
    s.c().view();
    s.player.fail(QStringLiteral("no element handles this address"), recoverable);
    QCOMPARE(out.lines(), QStringList{"no element handles this address"});
    // Whatever failed, the first retry comes within seconds.
    QVERIFY(s.retryTimer().isActive());
    QVERIFY(s.retryTimer().interval >= 1s);
    QVERIFY(s.retryTimer().interval <= 2s);
    // A failure at start, recoverable or not, leaves the controller still meaning to play, which
    // is what lets the retry restart it.
    QVERIFY(s.c().isPlaying());
}

void TransportTest::droppedStreamComesBackWhilePlaying()
{
    Screen s;
    s.c().view();
    s.player.calls.clear();

    s.player.fail(QStringLiteral("connection dropped"));
    QVERIFY(s.retryTimer().interval >= 1s && s.retryTimer().interval <= 2s); // with its spread
    // Firing the retry issues the same replace-and-play calls as a resume.
    s.retryTimer().fire();
    QCOMPARE(s.player.calls, QStringList({"replace " + kStream.toString(), "play"}));
    QVERIFY(s.c().isPlaying());

    // Paused: a failure of the paused item is no reason to restart.
    s.c().playPause();
    s.player.calls.clear();
    s.player.fail(QStringLiteral("connection dropped"));
    QVERIFY(!s.retryTimer().isActive());
    QVERIFY(s.player.calls.isEmpty());
    QVERIFY(!s.c().isPlaying());
}

QTEST_MAIN(TransportTest)
#include "TransportTest.moc"
