/*
 * Round-trips media key words: encodeMediaKey packs a key code, key state and repeat flag into a
 * qint32, and the player's decodeMediaKey must read back the same code and state. The repeat flag
 * sits in bit 0, and isPlayPauseKeyDown holds only for the play/pause code in the down state,
 * whatever the repeat flag.
 */
#include "platform/MediaKeyWord.h"

#include "player/MediaKey.h"

#include <QtTest>

// The words the tap builds must read back, through the player's decoder, as the key they name.
class MediaKeyWordTest : public QObject
{
    Q_OBJECT

  private slots:
    void roundTrip_data();
    void roundTrip();
};

void MediaKeyWordTest::roundTrip_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("keyState");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("toggles");

    QTest::newRow("play/pause down") << kMediaKeyPlayPause << kMediaKeyStateDown << false << true;
    QTest::newRow("play/pause up") << kMediaKeyPlayPause << kMediaKeyStateUp << false << false;
    QTest::newRow("play/pause down, repeat flag")
        << kMediaKeyPlayPause << kMediaKeyStateDown << true << true;
    QTest::newRow("play/pause up, repeat flag")
        << kMediaKeyPlayPause << kMediaKeyStateUp << true << false;
    QTest::newRow("next key down") << 17 << kMediaKeyStateDown << false << false;
    // The edges of the ranges: code 0 and 0xFFFF, state 0xFF.
    QTest::newRow("key code zero") << 0 << kMediaKeyStateDown << false << false;
    // The top bit of the key code is the word's sign bit.
    QTest::newRow("highest key code") << 0xFFFF << kMediaKeyStateDown << false << false;
    QTest::newRow("highest state") << kMediaKeyPlayPause << 0xFF << true << false;
}

void MediaKeyWordTest::roundTrip()
{
    QFETCH(int, keyCode);
    QFETCH(int, keyState);
    QFETCH(bool, repeat);
    QFETCH(bool, toggles);

    const qint32 word = encodeMediaKey(keyCode, keyState, repeat);
    const MediaKey key = decodeMediaKey(word);
    QCOMPARE(key.keyCode, keyCode);
    QCOMPARE(key.keyState, keyState);
    // Bit 0 is checked on the word itself.
    QCOMPARE(word & 1, repeat ? 1 : 0);
    QCOMPARE(isPlayPauseKeyDown(word), toggles);
}

// No application object: only pure functions are tested.
QTEST_APPLESS_MAIN(MediaKeyWordTest)
#include "MediaKeyWordTest.moc"
