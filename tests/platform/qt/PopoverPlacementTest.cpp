#include "platform/qt/PopoverPlacement.h"

#include <QTest>

class PopoverPlacementTest : public QObject
{
    Q_OBJECT

  private slots:
    void position_data();
    void position();
};

void PopoverPlacementTest::position_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1280, 800);
    const QSize size(300, 200);
    QTest::newRow("top panel, middle: centred below")
        << QRect(600, 0, 24, 24) << size << screen << QPoint(462, 28);
    QTest::newRow("top panel, right corner: kept on screen")
        << QRect(1256, 0, 24, 24) << size << screen << QPoint(980, 28);
    QTest::newRow("top panel, left corner: kept on screen")
        << QRect(0, 0, 24, 24) << size << screen << QPoint(0, 28);
    QTest::newRow("bottom panel: above the icon")
        << QRect(600, 776, 24, 24) << size << screen << QPoint(462, 572);
    QTest::newRow("pointer near the bottom: above it")
        << QRect(640, 700, 1, 1) << size << screen << QPoint(491, 496);
    QTest::newRow("fits neither: as low as stays on screen")
        << QRect(600, 100, 24, 24) << QSize(300, 780) << screen << QPoint(462, 20);
    QTest::newRow("second screen to the right")
        << QRect(1280 + 600, 0, 24, 24) << size << QRect(1280, 0, 1920, 1080)
        << QPoint(1280 + 462, 28);
    QTest::newRow("wider than the screen: at its left edge")
        << QRect(100, 0, 24, 24) << QSize(400, 100) << QRect(0, 0, 320, 480) << QPoint(0, 28);
}

void PopoverPlacementTest::position()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(popoverPosition(anchor, size, screen), expected);
}

QTEST_GUILESS_MAIN(PopoverPlacementTest)
#include "PopoverPlacementTest.moc"
