#include "platform/qt/WindowPopover.h"

#include "platform/qt/PopoverPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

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
    button->setMenu(new QMenu(button));
    return content;
}

} // namespace

class WindowPopoverTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { QApplication::setPalette(darkPalette()); }
    void showsUnderTheAnchorWithTheKeyboard();
    void closeHidesAndSaysSoOnce();
    void escapeCloses();
    void lightOnADarkDesktop();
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
    popover.showRelativeTo(icon);
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    QVERIFY(popover.isShown());
    QCOMPARE(popover.window()->size(), QSize(300, 200));
    QCOMPARE(popover.window()->pos(), QPoint(512 - 150, 24 + kPopoverGap));
    QVERIFY(popover.window()->windowFlags().testFlag(Qt::Popup));
    QVERIFY(popover.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    QTRY_COMPARE(QApplication::focusWidget(), content);
}

void WindowPopoverTest::closeHidesAndSaysSoOnce()
{
    WindowPopover popover;
    popover.setContent(makeContent());
    QSignalSpy closed(&popover, &Popover::closed);

    popover.showRelativeTo(QRect());
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
    popover.performClose(this);
    QVERIFY(!popover.isShown());
    QCOMPARE(closed.size(), 1);

    // Closing a closed popover changes nothing and says nothing.
    popover.performClose(this);
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::escapeCloses()
{
    WindowPopover popover;
    popover.setContent(makeContent());
    QSignalSpy closed(&popover, &Popover::closed);
    popover.showRelativeTo(QRect(500, 0, 24, 24));
    QVERIFY(QTest::qWaitForWindowExposed(popover.window()));

    QTest::keyClick(popover.window(), Qt::Key_Escape);
    QTRY_VERIFY(!popover.isShown());
    QCOMPARE(closed.size(), 1);
}

void WindowPopoverTest::lightOnADarkDesktop()
{
    WindowPopover popover;
    QWidget* content = makeContent();
    popover.setContent(content);
    const QColor light = lightPalette().color(QPalette::Window);
    QVERIFY(light.lightness() > 200);

    QCOMPARE(popover.window()->palette().color(QPalette::Window), light);
    QCOMPARE(content->palette().color(QPalette::WindowText),
             lightPalette().color(QPalette::WindowText));
    QMenu* menu = content->findChild<QToolButton*>(QStringLiteral("menuButton"))->menu();
    QCOMPARE(menu->palette().color(QPalette::Window), light);
}

QTEST_MAIN(WindowPopoverTest)
#include "WindowPopoverTest.moc"
