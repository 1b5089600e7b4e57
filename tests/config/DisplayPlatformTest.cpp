#include "config/DisplayPlatform.h"

#include <QTest>

class DisplayPlatformTest : public QObject
{
    Q_OBJECT

  private slots:
    void choosesPlatform_data();
    void choosesPlatform();
    void saysWhenThereIsNoDisplay_data();
    void saysWhenThereIsNoDisplay();
};

void DisplayPlatformTest::choosesPlatform_data()
{
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("notice");

    QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray()
                                 << false;
    QTest::newRow("Wayland with XWayland") << QByteArray() << QByteArray("wayland-0")
                                           << QByteArray(":0") << QByteArray("xcb") << false;
    QTest::newRow("Wayland without XWayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("listener's xcb wins")
        << QByteArray("xcb") << QByteArray("wayland-0") << QByteArray() << QByteArray() << false;
    QTest::newRow("listener's wayland wins") << QByteArray("wayland") << QByteArray("wayland-0")
                                             << QByteArray(":0") << QByteArray() << false;
    QTest::newRow("listener's offscreen wins")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray() << false;
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
}

void DisplayPlatformTest::choosesPlatform()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(QByteArray, platform);
    QFETCH(bool, notice);

    const DisplayPlatformChoice choice =
        chooseDisplayPlatform({qpaPlatform, waylandDisplay, x11Display});
    QCOMPARE(choice.platform, platform);
    QCOMPARE(!choice.notice.isEmpty(), notice);
    if (notice) {
        // One line, naming what is lost.
        QVERIFY(!choice.notice.contains(QLatin1Char('\n')));
        QVERIFY(choice.notice.contains(QLatin1String("DISPLAY")));
    }
}

void DisplayPlatformTest::saysWhenThereIsNoDisplay_data()
{
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<bool>("missing");

    QTest::newRow("X11") << QByteArray() << QByteArray() << QByteArray(":0") << false;
    QTest::newRow("Wayland") << QByteArray() << QByteArray("wayland-0") << QByteArray() << false;
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray() << true;
    QTest::newRow("neither, but offscreen chosen")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << false;
}

void DisplayPlatformTest::saysWhenThereIsNoDisplay()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(bool, missing);

    const QString line = missingDisplay({qpaPlatform, waylandDisplay, x11Display});
    QCOMPARE(!line.isEmpty(), missing);
    if (missing) {
        QCOMPARE(line, QStringLiteral("palmora: no display: set DISPLAY or WAYLAND_DISPLAY, or run "
                                      "from a desktop session"));
    }
}

QTEST_GUILESS_MAIN(DisplayPlatformTest)
#include "DisplayPlatformTest.moc"
