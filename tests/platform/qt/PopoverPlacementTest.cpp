/*
 * Tabulates popoverPosition. It takes up to three pieces of evidence of the icon's place (a host
 * point, an icon rectangle and a pointer position), the popover's size, and the screen with its
 * work area. It returns the popover's top-left corner. Rows cover panels on the top, bottom and
 * left edges, no panel at all, a second screen and a popover taller than its work area, and each
 * result is also checked against the work area.
 */
#include "platform/qt/PopoverPlacement.h"

#include <QTest>

// Where the popover opens, from each kind of evidence of where the icon is, on desktops with a
// panel on each edge or none.
class PopoverPlacementTest : public QObject
{
    Q_OBJECT

  private slots:
    void position_data();
    void position();
};

namespace {

const QRect kScreen(0, 0, 1280, 800);
const QRect kTopPanel(0, 32, 1280, 768);   // the work area under a 32 px top panel
const QRect kBottomPanel(0, 0, 1280, 756); // above a 44 px bottom panel
const QRect kLeftPanel(48, 0, 1232, 800);  // right of a 48 px left panel
const QSize kSize(300, 200);
// Sentinel for evidence that is not given; position() turns it into std::nullopt.
const QPoint kNone(-1, -1);

} // namespace

void PopoverPlacementTest::position_data()
{
    QTest::addColumn<QPoint>("hostPoint");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");

    // x = 700 - 150 = 550, centred on the host point; y = 32 + 4, the work area's top plus the
    // gap.
    QTest::newRow("host point on a top panel: past the panel, centred on it")
        << QPoint(700, 16) << QRect() << kNone << kScreen << kTopPanel << kSize << QPoint(550, 36);
    // 1260 - 150 = 1110 would overrun the right edge, so x is clamped to 1280 - 300 = 980.
    QTest::newRow("host point at the right end: kept in the work area")
        << QPoint(1260, 14) << QRect() << kNone << kScreen << kTopPanel << kSize << QPoint(980, 36);
    // y = 756 - 4 - 200 = 552, which puts the popover's bottom 4 px above the panel.
    QTest::newRow("host point on a bottom panel: above it")
        << QPoint(600, 780) << QRect() << kNone << kScreen << kBottomPanel << kSize
        << QPoint(450, 552);
    // x = 48 + 4, just past the panel; y = 700 - 100 centres it on the host point.
    QTest::newRow("host point on a left panel: to its right")
        << QPoint(20, 700) << QRect() << kNone << kScreen << kLeftPanel << kSize << QPoint(52, 600);
    QTest::newRow("host point by an edge without a strut: past a bar of the usual depth")
        << QPoint(700, 14) << QRect() << kNone << kScreen << kScreen << kSize << QPoint(550, 36);
    // The icon's centre, 612, gives x = 462, and its bottom, 24, plus the gap gives y = 28.
    QTest::newRow("host point mid-screen is not the icon's: the tray's icon instead")
        << QPoint(640, 400) << QRect(600, 0, 24, 24) << kNone << kScreen << kScreen << kSize
        << QPoint(462, 28);
    QTest::newRow("icon of a top tray without strut: just under the icon")
        << kNone << QRect(600, 0, 24, 24) << QPoint(640, 400) << kScreen << kScreen << kSize
        << QPoint(462, 28);
    // y = 776 - 4 - 200 = 572, so the popover's bottom sits the gap above the icon.
    QTest::newRow("icon of a bottom tray: above the icon")
        << kNone << QRect(600, 776, 24, 24) << kNone << kScreen << kScreen << kSize
        << QPoint(462, 572);
    QTest::newRow("pointer on the panel, no other evidence")
        << kNone << QRect() << QPoint(700, 10) << kScreen << kTopPanel << kSize << QPoint(550, 36);
    QTest::newRow("pointer mid-screen is stale: the top panel's right corner")
        << kNone << QRect() << QPoint(640, 400) << kScreen << kTopPanel << kSize << QPoint(980, 36);
    QTest::newRow("no evidence, bottom panel: its right corner")
        << kNone << QRect() << kNone << kScreen << kBottomPanel << kSize << QPoint(980, 552);
    QTest::newRow("no evidence, left panel: its bottom corner")
        << kNone << QRect() << kNone << kScreen << kLeftPanel << kSize << QPoint(52, 600);
    QTest::newRow("no evidence, no panel: top right, past a bar of the usual depth")
        << kNone << QRect() << kNone << kScreen << kScreen << kSize << QPoint(980, 36);
    QTest::newRow("second screen to the right")
        << QPoint(1280 + 700, 16) << QRect() << kNone << QRect(1280, 0, 1920, 1080)
        << QRect(1280, 32, 1920, 1048) << kSize << QPoint(1280 + 550, 36);
    // 900 px cannot fit in 768, so it starts at the work area's top, 32, without the gap.
    QTest::newRow("taller than the work area: at its top")
        << QPoint(700, 16) << QRect() << kNone << kScreen << kTopPanel << QSize(300, 900)
        << QPoint(550, 32);
}

void PopoverPlacementTest::position()
{
    QFETCH(QPoint, hostPoint);
    QFETCH(QRect, icon);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, screen);
    QFETCH(QRect, workArea);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    const auto given = [](const QPoint& point) {
        return point == kNone ? std::nullopt : std::optional<QPoint>(point);
    };
    const QPoint at =
        popoverPosition({given(hostPoint), icon, given(pointer)}, size, {screen, workArea});
    QCOMPARE(at, expected);
    // Never over a panel, always on the screen.
    QVERIFY(workArea.contains(QRect(at, size)) || size.height() > workArea.height());
}

QTEST_GUILESS_MAIN(PopoverPlacementTest)
#include "PopoverPlacementTest.moc"
