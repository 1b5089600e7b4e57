/*
 * Table-driven checks of two small readers of tray host calls. ScrollNotches turns a host's stream
 * of Scroll deltas and orientation into whole wheel notches, and HostClickHabit decides from timed
 * menu-open and activate events whether a click may open the menu. Each data function lists rows
 * per host, and the matching test feeds them in order to one fresh object. For scrolling, every
 * delta yields one entry, so the list seen lines up with the expected one; for clicks, only the
 * final answer after all events is compared.
 */
#include "platform/dbus/HostClickHabit.h"
#include "platform/dbus/ScrollNotches.h"

#include <QTest>

using namespace std::chrono_literals;

// How the calls of the real tray hosts are read: the wheel's notches from each host's Scroll, and
// whether a host's click activates or opens the menu.
class HostCallsTest : public QObject
{
    Q_OBJECT

  private slots:
    void scrollNotches_data();
    void scrollNotches();
    void clickHabit_data();
    void clickHabit();
};

void HostCallsTest::scrollNotches_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QList<int>>("notches");

    // What each host sends, as its own code computes it (up is louder).
    QTest::newRow("Plasma, one notch up") << QList<int>{120} << "Vertical" << QList<int>{1};
    QTest::newRow("Plasma, one notch down") << QList<int>{-120} << "Vertical" << QList<int>{-1};
    // The rows expect fine steps of 40 to add up: after 40, 80 and then 120, only the third call
    // reports one notch.
    QTest::newRow("Plasma, a fine wheel adds up")
        << QList<int>{40, 40, 40} << "Vertical" << QList<int>{0, 0, 1};
    // The small first value of 5 is not read as a per-notch count, as the small deltas in later
    // rows are; with 115 added the total reaches 120 for one notch.
    QTest::newRow("Plasma, a small first step is still an angle")
        << QList<int>{5, 115} << "Vertical" << QList<int>{0, 1};
    QTest::newRow("LXQt, one notch down") << QList<int>{-120} << "vertical" << QList<int>{-1};
    QTest::newRow("LXQt, fine wheel after a notch")
        << QList<int>{120, 60, 60} << "vertical" << QList<int>{1, 0, 1};
    // Here a positive unit delta means one notch down, the opposite sign from the 120-based rows.
    QTest::newRow("Xfce, one notch down") << QList<int>{1} << "vertical" << QList<int>{-1};
    QTest::newRow("Xfce, one notch up") << QList<int>{-1} << "vertical" << QList<int>{1};
    QTest::newRow("Xfce, two notches down") << QList<int>{1, 1} << "vertical" << QList<int>{-1, -1};
    // Deltas of 2 per notch: each 2 is one notch, and the sign again runs opposite to the
    // 120-based rows.
    QTest::newRow("waybar, notch by notch")
        << QList<int>{2, 2, -2} << "vertical" << QList<int>{-1, -1, 1};
    // With 2 per notch as in the row above, a single delta of 4 gives two notches in one call.
    QTest::newRow("waybar, a quick turn of two notches in one")
        << QList<int>{2, 4} << "vertical" << QList<int>{-1, -2};
    QTest::newRow("GNOME, one notch up") << QList<int>{-1} << "vertical" << QList<int>{1};
    // Horizontal input never counts, whatever its size, and the orientation is matched with either
    // a lower-case or a capital first letter.
    QTest::newRow("sideways is no turn") << QList<int>{120, 1} << "horizontal" << QList<int>{0, 0};
    QTest::newRow("Plasma sideways") << QList<int>{-120} << "Horizontal" << QList<int>{0};
}

void HostCallsTest::scrollNotches()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QString, orientation);
    QFETCH(QList<int>, notches);
    // One object per row, so anything carried between the deltas of a row does not leak into the
    // next row.
    ScrollNotches scroll;
    QList<int> seen;
    for (int delta : deltas)
        seen << scroll.take(delta, orientation);
    QCOMPARE(seen, notches);
}

void HostCallsTest::clickHabit_data()
{
    // Each event: 'm' the host opened the menu, 'a' it activated, after the given milliseconds.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("mayOpenMenu");

    // With no events at all, the default answer is that a click may open the menu.
    QTest::newRow("nothing yet: it may") << QStringList{} << true;
    QTest::newRow("the menu alone: it may") << QStringList{"m0"} << true;
    QTest::newRow("a click activates (Plasma, Xfce, LXQt, waybar)") << QStringList{"a0"} << false;
    // A menu 5000 ms before an activation is not paired with it, so the host counts as one that
    // activates.
    QTest::newRow("a right click long before the first click")
        << QStringList{"m0", "a5000"} << false;
    // An Activate 350 ms after the menu fits one press that opened the menu followed by a second
    // press, so clicks may still open the menu.
    QTest::newRow("menu on the first press, Activate on the second (GNOME)")
        << QStringList{"m0", "a350"} << true;
    // Later activations with no menu before them do not undo the verdict once the pairing was
    // seen.
    QTest::newRow("GNOME's later double clicks, with no menu before them")
        << QStringList{"m0", "a350", "a9000", "a20000"} << true;
    // Once the first event was an activation, a later menu-then-activate pair 100 ms apart does
    // not change the verdict.
    QTest::newRow("an activating host stays one") << QStringList{"a0", "m5000", "a5100"} << false;
}

void HostCallsTest::clickHabit()
{
    QFETCH(QStringList, events);
    QFETCH(bool, mayOpenMenu);
    HostClickHabit habit;
    // Event times are offsets from a fixed start of 100 s, so "a350" lands at 100.35 s.
    const HostClickHabit::TimePoint start{100s};
    for (const QString& event : events) {
        const HostClickHabit::TimePoint at =
            start + std::chrono::milliseconds(event.mid(1).toInt());
        // Any event not starting with 'm' is treated as an activation.
        if (event.startsWith(u'm'))
            habit.menuOpened(at);
        else
            habit.activated(at);
    }
    QCOMPARE(habit.clickMayOpenMenu(), mayOpenMenu);
}

QTEST_GUILESS_MAIN(HostCallsTest)
#include "HostCallsTest.moc"
