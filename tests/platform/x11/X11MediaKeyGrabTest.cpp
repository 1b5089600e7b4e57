#include "platform/x11/X11MediaKeyGrab.h"

#include "PrivateDisplay.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <memory>

class X11MediaKeyGrabTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void pressAndRelease();
    void heldKeyPressesOnce();
    void pressReachesUsWhileOurWindowHoldsTheKeyboard();
    void refusedQuietlyWhenTheKeyIsTaken();
    void releaseGivesTheKeyBack();
};

void X11MediaKeyGrabTest::init()
{
    // A refused grab is expected on some desktops: nothing of it may reach the log.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void X11MediaKeyGrabTest::pressAndRelease()
{
    const auto grab = X11MediaKeyGrab::create();
    QVERIFY(grab);
    QSignalSpy pressed(grab.get(), &X11MediaKeyGrab::playPausePressed);
    QSignalSpy released(grab.get(), &X11MediaKeyGrab::playPauseReleased);
    QVERIFY(grab->grab());
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(released.size(), 1);
    QCOMPARE(pressed.size(), 1);

    // With Caps Lock on the key is still ours.
    QVERIFY(pressPlayPause({"keydown", "Caps_Lock", "key", "XF86AudioPlay", "keyup", "Caps_Lock"}));
    QTRY_COMPARE(released.size(), 2);
    QCOMPARE(pressed.size(), 2);
}

void X11MediaKeyGrabTest::heldKeyPressesOnce()
{
    const auto grab = X11MediaKeyGrab::create();
    QSignalSpy pressed(grab.get(), &X11MediaKeyGrab::playPausePressed);
    QSignalSpy released(grab.get(), &X11MediaKeyGrab::playPauseReleased);
    QVERIFY(grab->grab());
    // Held past the server's auto-repeat delay, the key repeats as release and press pairs.
    QVERIFY(pressPlayPause({"keydown", "XF86AudioPlay", "sleep", "1.5", "keyup", "XF86AudioPlay"}));
    QTRY_COMPARE(released.size(), 1);
    QCOMPARE(pressed.size(), 1);
}

void X11MediaKeyGrabTest::pressReachesUsWhileOurWindowHoldsTheKeyboard()
{
    // An open popover takes the keyboard: the key then comes for its window, not the root.
    QWindow popover;
    popover.setFlags(Qt::Popup);
    popover.resize(100, 100);
    popover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popover));
    QVERIFY(popover.setKeyboardGrabEnabled(true));

    const auto grab = X11MediaKeyGrab::create();
    QSignalSpy pressed(grab.get(), &X11MediaKeyGrab::playPausePressed);
    QSignalSpy released(grab.get(), &X11MediaKeyGrab::playPauseReleased);
    QVERIFY(grab->grab());
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(released.size(), 1);
    QCOMPARE(pressed.size(), 1);
}

void X11MediaKeyGrabTest::refusedQuietlyWhenTheKeyIsTaken()
{
    OtherClient desktop;
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));

    const auto grab = X11MediaKeyGrab::create();
    QSignalSpy pressed(grab.get(), &X11MediaKeyGrab::playPausePressed);
    QVERIFY(!grab->grab());
    QVERIFY(!grab->isGrabbed());
    QVERIFY(pressPlayPause());
    // None of the lock combinations stayed ours: not even with Caps Lock does the key come here.
    QVERIFY(pressPlayPause({"keydown", "Caps_Lock", "key", "XF86AudioPlay", "keyup", "Caps_Lock"}));
    QTest::qWait(200);
    QCOMPARE(pressed.size(), 0);
}

void X11MediaKeyGrabTest::releaseGivesTheKeyBack()
{
    const auto grab = X11MediaKeyGrab::create();
    QVERIFY(grab->grab());
    OtherClient desktop;
    QVERIFY(!desktop.grabPlayPause(playPauseKeycode()));
    grab->release();
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
}

// The test brings its own X server, so that grabs and synthetic key presses touch nothing else.
int main(int argc, char** argv)
{
    const PrivateDisplay display;
    if (!display.isRunning())
        return 1;
    QGuiApplication app(argc, argv);
    X11MediaKeyGrabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11MediaKeyGrabTest.moc"
