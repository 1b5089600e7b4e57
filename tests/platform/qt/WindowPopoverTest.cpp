/*
 * Exercises WindowPopover in a real QApplication. It shows content in a frameless popup beside an
 * icon rectangle or a host point and keeps its place as the content resizes. It closes on close(),
 * Escape, a press on its click catcher, or another window taking the keyboard, emitting closed
 * once each time. Other tests check that it stays light under the dark palette set by init(),
 * draws a focus ring only for keyboard focus, lets Space and Return press a focused button, and
 * appears in the accessibility tree.
 */
#include "platform/qt/WindowPopover.h"

#include "platform/qt/FocusRing.h"
#include "platform/qt/PopoverPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// The application palette for every test, set in init(), so that the light palette the popover
// keeps is seen to differ from it.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    return palette;
}

// Content with a pop-up menu of its own, as the player screen has.
QWidget* makeContent()
{
    auto* content = new QWidget();
    content->setFixedSize(300, 200);
    auto* button = new QToolButton(content);
    button->setObjectName(QStringLiteral("menuButton"));
    // This menu lets the tests open a second popup from inside the popover and check that popup's
    // palette.
    button->setMenu(new QMenu(button));
    return content;
}

// The player screen's shape for the keyboard: a menu button and three plain ones, in tab order.
QWidget* makeControls(QList<QToolButton*>& buttons)
{
    auto* content = new QWidget();
    content->setFixedSize(300, 200);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(content);
        button->setObjectName(QStringLiteral("button%1").arg(i));
        // Buttons at x 20, 80, 140 and 200, created in that order, which is also the tab order the
        // walk test expects.
        button->setGeometry(20 + 60 * i, 100, 40, 40);
        buttons << button;
    }
    // Only the first button, button0, opens a menu.
    buttons.first()->setMenu(new QMenu(buttons.first()));
    return content;
}

// A click catcher that keeps what the popover asked of it last.
class FakeCatcher : public ClickCatcher
{
  public:
    // Records the window it was asked to cover; uncover() clears it, so isCovering() is true only
    // between the two calls.
    void cover(const QWindow* window) override { covered = window; }
    void uncover() override { covered = nullptr; }
    bool isCovering() const override { return covered; }

    const QWindow* covered = nullptr;
};

} // namespace

class WindowPopoverTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { QApplication::setPalette(darkPalette()); }
    void showsUnderTheAnchorWithTheKeyboard();
    void hostPointPlacesItPastTheWorkAreasPanel();
    void staysByABottomPanelAsItsContentResizes_data();
    void staysByABottomPanelAsItsContentResizes();
    void closeHidesAndSaysSoOnce();
    void keyboardGoingElsewhereClosesIt();
    void escapeCloses();
    void catcherCoversItWhileShown_data();
    void catcherCoversItWhileShown();
    void lightOnADarkDesktop();
    void tabWalksTheControlsWithARing();
    void returnAndSpacePressTheFocusedButton_data();
    void returnAndSpacePressTheFocusedButton();
    void inTheAccessibilityTree();
};

void WindowPopoverTest::showsUnderTheAnchorWithTheKeyboard()
{
    WindowPopover popover;
    QWidget* content = makeContent();
    content->setFocusPolicy(Qt::StrongFocus);
    popover.setContent(content);
    QCOMPARE(popover.content(), content);
    QVERIFY(!popover.isShown());

    const QRect icon(500, 0, 24, 24);
    popover.showRelativeTo({{}, icon});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    QVERIFY(popover.isShown());
    QCOMPARE(popover.window()->size(), QSize(300, 200));
    // The icon's centre is 500 + 12 = 512, so x = 512 - 150 = 362; y is the icon's bottom, 24,
    // plus the gap.
    QCOMPARE(popover.window()->pos(), QPoint(512 - 150, 24 + kPopoverGap));
    QVERIFY(popover.window()->windowFlags().testFlag(Qt::Popup));
    QVERIFY(popover.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Focus lands only after the window is exposed, hence the polling compare.
    QTRY_COMPARE(QApplication::focusWidget(), content);
}

void WindowPopoverTest::hostPointPlacesItPastTheWorkAreasPanel()
{
    // A 30 px panel along the top that only the work area tells of.
    WindowPopover popover(
        [](const QScreen* screen) { return screen->geometry().adjusted(0, 30, 0, 0); });
    popover.setContent(makeContent());
    // Placed from the injected work area rather than the screen: x = 600 - 150, and y = 30 plus
    // the gap.
    popover.showRelativeTo({QPoint(600, 12), QRect()});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    QCOMPARE(popover.window()->pos(), QPoint(600 - 150, 30 + kPopoverGap));
}

void WindowPopoverTest::staysByABottomPanelAsItsContentResizes_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("shrinks, as the banner gives way to the title") << 150;
    QTest::newRow("grows") << 260;
}

void WindowPopoverTest::staysByABottomPanelAsItsContentResizes()
{
    QFETCH(int, height);
    // A 30 px panel along the bottom: the popover's bottom edge is the one by the panel.
    WindowPopover popover(
        [](const QScreen* screen) { return screen->geometry().adjusted(0, 0, 0, -30); });
    QWidget* content = makeContent();
    popover.setContent(content);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    popover.showRelativeTo({QPoint(600, screen.bottom() - 12), QRect()});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    // QRect::bottom() is inclusive, so bottom() + 1 is the first row past the screen, and 30 rows
    // up from it is the panel's top.
    const int panelTop = screen.bottom() + 1 - 30;
    QCOMPARE(popover.window()->geometry().bottom() + 1, panelTop - kPopoverGap);

    // The window's height follows the content asynchronously; its bottom edge must stay the gap
    // above the panel, and x must stay at 450.
    content->setFixedSize(300, height);
    QTRY_COMPARE(popover.window()->height(), height);
    QCOMPARE(popover.window()->geometry().bottom() + 1, panelTop - kPopoverGap);
    QCOMPARE(popover.window()->x(), 600 - 150);
}

void WindowPopoverTest::closeHidesAndSaysSoOnce()
{
    WindowPopover popover;
    popover.setContent(makeContent());
    QSignalSpy closed(&popover, &Popover::closed);

    // No host point and no icon: it still shows, which is all that close() needs here.
    popover.showRelativeTo({});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    popover.close();
    QVERIFY(!popover.isShown());
    QCOMPARE(closed.size(), 1);

    // Closing a closed popover changes nothing and says nothing.
    popover.close();
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::keyboardGoingElsewhereClosesIt()
{
    WindowPopover popover;
    QWidget* content = makeContent();
    popover.setContent(content);
    QSignalSpy closed(&popover, &Popover::closed);
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    // The popover's own window must hold the keyboard before the menu takes it.
    QTRY_COMPARE(QGuiApplication::focusWindow(), popover.window()->windowHandle());

    // Its own menu takes the keyboard, and gives it back: the popover stays.
    QMenu* menu = content->findChild<QToolButton*>(QStringLiteral("menuButton"))->menu();
    menu->addAction(QStringLiteral("Item"));
    menu->popup(QPoint(500, 300));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    menu->windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
    menu->close();
    // Activation goes back to the popover; focus passing to its own menu and back does not close
    // it.
    popover.window()->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), popover.window()->windowHandle());
    QVERIFY(popover.isShown());

    // Another window takes it: the listener went elsewhere.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Activating an unrelated window closes the popover, with closed sent once.
    other.activateWindow();
    QTRY_VERIFY(!popover.isShown());
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::escapeCloses()
{
    WindowPopover popover;
    popover.setContent(makeContent());
    QSignalSpy closed(&popover, &Popover::closed);
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));

    QTest::keyClick(popover.window(), Qt::Key_Escape);
    QTRY_VERIFY(!popover.isShown());
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::catcherCoversItWhileShown_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("closed") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("a press on the catcher") << QStringLiteral("press");
}

void WindowPopoverTest::catcherCoversItWhileShown()
{
    QFETCH(QString, closing);
    // Kept as a raw pointer for inspection; the popover owns it through the unique_ptr, so it
    // lives as long as the popover does.
    auto* catcher = new FakeCatcher();
    WindowPopover popover({}, std::unique_ptr<ClickCatcher>(catcher));
    popover.setContent(makeContent());
    QSignalSpy closed(&popover, &Popover::closed);
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    // Covering starts with the show, on the popover's own window handle.
    QCOMPARE(catcher->covered, popover.window()->windowHandle());

    // Each row closes it a different way, and every row must end with the catcher uncovered and
    // closed sent exactly once.
    if (closing == QLatin1String("close"))
        popover.close();
    else if (closing == QLatin1String("escape"))
        QTest::keyClick(popover.window(), Qt::Key_Escape);
    else
        emit catcher->pressed();
    QTRY_VERIFY(!popover.isShown());
    QCOMPARE(catcher->covered, nullptr);
    QCOMPARE(closed.size(), 1);

    // Closed, it takes no press for its own.
    emit catcher->pressed();
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::lightOnADarkDesktop()
{
    WindowPopover popover;
    QWidget* content = makeContent();
    popover.setContent(content);
    // lightPalette() comes from the included headers. The lightness check makes sure it is light,
    // so that comparing against the dark application palette means something.
    const QColor light = lightPalette().color(QPalette::Window);
    QVERIFY(light.lightness() > 200);

    QCOMPARE(popover.window()->palette().color(QPalette::Window), light);
    QCOMPARE(content->palette().color(QPalette::WindowText),
             lightPalette().color(QPalette::WindowText));
    QMenu* menu = content->findChild<QToolButton*>(QStringLiteral("menuButton"))->menu();
    // The menu is a window of its own, yet it takes the light palette too.
    QCOMPARE(menu->palette().color(QPalette::Window), light);
}

void WindowPopoverTest::tabWalksTheControlsWithARing()
{
    WindowPopover popover;
    QList<QToolButton*> buttons;
    QWidget* content = makeControls(buttons);
    popover.setContent(content);
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));

    // Opening gives the keyboard to the view, with no ring anywhere.
    QTRY_COMPARE(QApplication::focusWidget(), content);
    // Focus given on opening is not keyboard navigation, so there is no ring target yet.
    QCOMPARE(popover.focusRing()->target(), nullptr);

    for (QToolButton* expected : buttons) {
        // Each Tab moves to the next button in creation order; the ring's target follows, and its
        // geometry encloses the button's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(popover.focusRing()->target(), expected);
        QVERIFY(popover.focusRing()->geometry().contains(expected->geometry()));
    }
    // Backtab from button3 returns to button2, and the ring moves with it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(popover.focusRing()->target(), buttons[2]);

    // A focus that does not come from the keyboard shows no ring.
    buttons[1]->setFocus(Qt::MouseFocusReason);
    QCOMPARE(popover.focusRing()->target(), nullptr);
}

void WindowPopoverTest::returnAndSpacePressTheFocusedButton_data()
{
    // The keys are stored as int and cast back to Qt::Key when pressed.
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void WindowPopoverTest::returnAndSpacePressTheFocusedButton()
{
    QFETCH(int, key);
    WindowPopover popover;
    QList<QToolButton*> buttons;
    popover.setContent(makeControls(buttons));
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    QSignalSpy clicked(buttons[2], &QAbstractButton::clicked);
    QSignalSpy otherClicked(buttons[3], &QAbstractButton::clicked);
    // Tab reason, so the focus counts as coming from the keyboard.
    buttons[2]->setFocus(Qt::TabFocusReason);

    // Only button2 is clicked, not its neighbour, and the popover stays shown.
    QTest::keyClick(buttons[2], Qt::Key(key));
    QTRY_COMPARE(clicked.size(), 1);
    QCOMPARE(otherClicked.size(), 0);
    QVERIFY(popover.isShown());
}

void WindowPopoverTest::inTheAccessibilityTree()
{
    // Qt leaves popups out of the application's children; this one is listed, with its content.
    WindowPopover popover;
    QList<QToolButton*> buttons;
    QWidget* content = makeControls(buttons);
    content->setAccessibleName(QStringLiteral("Screen"));
    popover.setContent(content);
    popover.showRelativeTo({{}, QRect(500, 0, 24, 24)});
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    QVERIFY(popover.window()->windowFlags().testFlag(Qt::Popup));

    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    QVERIFY(application);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(popover.window());
    // The popover's window must be linked to the application both ways: indexOfChild finds it,
    // child() returns it, and its parent() is the application.
    const int index = application->indexOfChild(window);
    QVERIFY(index >= 0);
    QCOMPARE(application->child(index), window);
    QCOMPARE(window->parent(), application);
    // The content's interface hangs under the popover's window and carries the name set above.
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(content);
    QCOMPARE(screen->parent(), window);
    QCOMPARE(screen->text(QAccessible::Name), QStringLiteral("Screen"));
}

QTEST_MAIN(WindowPopoverTest)
#include "WindowPopoverTest.moc"
