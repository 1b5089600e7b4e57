/*
 * Table-tests PopoverToggle's decision for a status-item click, using a clock the test holds. A
 * shown popover closes. A hidden one is shown unless it was closed elsewhere less than 300 ms
 * before the click, in which case the click is ignored.
 */
#include "app/PopoverToggle.h"

#include <QTest>

using namespace std::chrono_literals;
using Action = PopoverToggle::Action;

// Lets Action serve as a QTest data column.
Q_DECLARE_METATYPE(PopoverToggle::Action)

class PopoverToggleTest : public QObject
{
    Q_OBJECT

  private slots:
    void click_data();
    void click();
};

void PopoverToggleTest::click_data()
{
    QTest::addColumn<bool>("shown");
    // Milliseconds between the popover closing elsewhere and the click; -1: it never did.
    QTest::addColumn<int>("closedAgo");
    QTest::addColumn<Action>("expected");

    QTest::newRow("shown: closes") << true << -1 << Action::Close;
    QTest::newRow("hidden: shows") << false << -1 << Action::Show;
    QTest::newRow("closed by this click, activation 100 ms later: ignored")
        << false << 100 << Action::Ignore;
    QTest::newRow("at once after the close: ignored") << false << 0 << Action::Ignore;
    QTest::newRow("just inside the window: ignored") << false << 299 << Action::Ignore;
    QTest::newRow("at the end of the window: shows") << false << 300 << Action::Show;
    QTest::newRow("a later click: shows") << false << 2000 << Action::Show;
    QTest::newRow("shown again since: closes") << true << 100 << Action::Close;
}

void PopoverToggleTest::click()
{
    QFETCH(bool, shown);
    QFETCH(int, closedAgo);
    QFETCH(Action, expected);

    // The lambda captures now by reference, so advancing it after closedElsewhere moves the
    // toggle's clock. For example, closed at 10 s and clicked at 10.299 s gives Ignore, while
    // 10.300 s gives Show.
    auto now = std::chrono::steady_clock::time_point(10s);
    PopoverToggle toggle([&now] { return now; });
    if (closedAgo >= 0) {
        toggle.closedElsewhere();
        now += std::chrono::milliseconds(closedAgo);
    }
    QCOMPARE(toggle.click(shown), expected);
}

QTEST_GUILESS_MAIN(PopoverToggleTest)
#include "PopoverToggleTest.moc"
