/*
 * Checks the tray item's Qt icon, which is found as a child object only after show() creates it.
 * The first test sets a context menu and tool tip before the icon exists and expects both to reach
 * it, and later changes to go straight through. The data-driven wheel test sends raw wheel deltas
 * to the icon. It then collects the whole-notch step counts the item reports through wheelTurned.
 */
#include "platform/qt/XEmbedStatusItem.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// The tray item's Qt icon: what it is given before and after the host comes, and the wheel
// events an XEmbed icon passes on to it.
class XEmbedStatusItemTest : public QObject
{
    Q_OBJECT

  private slots:
    void menuAndToolTipReachTheIconWhenItComes();
    void wheelTurnsInWholeNotches_data();
    void wheelTurnsInWholeNotches();
};

namespace {

QSystemTrayIcon* iconOf(const XEmbedStatusItem& item)
{
    // findChild searches all descendants and returns null while the item has not yet made its
    // icon.
    return item.findChild<QSystemTrayIcon*>();
}

void turn(QObject* target, int delta)
{
    // Only the vertical angle delta carries the turn and the pixel delta is left empty, so the
    // item sees the raw eighths of a degree in which one notch is 120.
    QWheelEvent wheel(QPointF(8, 8), QPointF(8, 8), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

} // namespace

void XEmbedStatusItemTest::menuAndToolTipReachTheIconWhenItComes()
{
    XEmbedStatusItem item(QStringLiteral("Palmora"));
    QMenu menu;
    item.setContextMenu(&menu);
    item.setToolTip(QStringLiteral("Reconnecting: no network"));
    // Setting the menu and tool tip alone does not create the icon; the item has to hold them
    // until show().
    QVERIFY(!iconOf(item));

    item.show();
    QSystemTrayIcon* icon = iconOf(item);
    QVERIFY(icon);
    QCOMPARE(icon->contextMenu(), &menu);
    QCOMPARE(icon->toolTip(), QStringLiteral("Reconnecting: no network"));

    // Once the icon exists, a new tool tip is passed on at once rather than kept for later.
    item.setToolTip(QStringLiteral("Palmora"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Palmora"));
}

void XEmbedStatusItemTest::wheelTurnsInWholeNotches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("one notch up") << QList<int>{120} << QList<int>{1};
    QTest::newRow("two notches down at once") << QList<int>{-240} << QList<int>{-2};
    // 40 + 40 + 40 reaches 120 and gives one step; the last 60 is left over and stays short of a
    // second notch.
    QTest::newRow("a fine wheel adds up") << QList<int>{40, 40, 40, 60} << QList<int>{1};
    // The sum goes 60, 0, 60 and never reaches a full 120, so nothing is emitted.
    QTest::newRow("back and forth cancels") << QList<int>{60, -60, 60} << QList<int>{};
    QTest::newRow("sideways is no turn") << QList<int>{0} << QList<int>{};
}

void XEmbedStatusItemTest::wheelTurnsInWholeNotches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, steps);
    XEmbedStatusItem item(QStringLiteral("Palmora"));
    item.show();
    QSignalSpy turned(&item, &StatusItem::wheelTurned);
    for (int delta : deltas)
        turn(iconOf(item), delta);
    QList<int> seen;
    // Each emission carries one step count, so -240 arrives as a single -2 rather than two -1s.
    for (const QList<QVariant>& args : turned)
        seen << args.at(0).toInt();
    QCOMPARE(seen, steps);
}

QTEST_MAIN(XEmbedStatusItemTest)
#include "XEmbedStatusItemTest.moc"
