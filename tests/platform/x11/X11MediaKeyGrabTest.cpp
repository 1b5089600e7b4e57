#include "platform/x11/X11MediaKeyGrab.h"

#include "PrivateBus.h"
#include "platform/dbus/MprisMediaKeyTap.h"
#include "player/MediaKey.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

// Must come after Qt: Xlib's macros clash with Qt's names.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>

namespace {

class RecordingDelegate : public MediaKeyDelegate
{
  public:
    void mediaKeyTap(MediaKeyTap*, const MediaKeyEvent& event) override
    {
        words.append(event.data1);
    }
    QList<qint32> words;
};

// Another X client, holding the play/pause key the way a desktop's key daemon would.
class OtherClient
{
  public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool grabPlayPause(quint8 keycode)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const auto cookie = xcb_grab_key_checked(m_connection, 0, root, 0, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        free(error);
        return error == nullptr;
    }

  private:
    xcb_connection_t* m_connection;
};

// Lets the replies already on their way to this bus connection arrive: the tap's question about
// the bus's names went out before, so its answer has been handled afterwards.
void settle(const QString& connectionName)
{
    PrivateBus::call(QDBusConnection(connectionName),
                     QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("GetId")));
    QCoreApplication::processEvents();
}

bool pressPlayPause(const QStringList& steps = {QStringLiteral("key"),
                                                QStringLiteral("XF86AudioPlay")})
{
    return QProcess::execute(QStringLiteral("xdotool"), steps) == 0;
}

} // namespace

class X11MediaKeyGrabTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void pressAndRelease();
    void heldKeyPressesOnce();
    void pressReachesUsWhileOurWindowHoldsTheKeyboard();
    void refusedQuietlyWhenTheKeyIsTaken();
    void releaseGivesTheKeyBack();
    void tapDeliversGrabbedPresses();
    void tapLeavesTheKeyToABusRouter();
    void tapGivesUpTheKeyWhenARouterAppears();

  private:
    quint8 playPauseKeycode() const;
};

quint8 X11MediaKeyGrabTest::playPauseKeycode() const
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return XKeysymToKeycode(x11->display(), XF86XK_AudioPlay);
}

void X11MediaKeyGrabTest::init()
{
    // A refused grab is expected on some desktops: nothing of it may reach the log.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void X11MediaKeyGrabTest::cleanup()
{
    for (const char* name : {"player", "router"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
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

void X11MediaKeyGrabTest::tapDeliversGrabbedPresses()
{
    RecordingDelegate delegate;
    const auto noBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("none"));
    MprisMediaKeyTap tap(&delegate, noBus, X11MediaKeyGrab::create().release());
    tap.startWatchingMediaKeys();
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(delegate.words.size(), 2);
    QVERIFY(isPlayPauseKeyDown(delegate.words[0]));
    QCOMPARE(decodeMediaKey(delegate.words[1]).keyState, 0x0B);

    tap.stopWatchingMediaKeys();
    OtherClient desktop;
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
}

void X11MediaKeyGrabTest::tapLeavesTheKeyToABusRouter()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    auto router = bus.connect(QStringLiteral("router"));
    QVERIFY(router.registerService(QStringLiteral("org.kde.kglobalaccel")));

    RecordingDelegate delegate;
    MprisMediaKeyTap tap(&delegate, bus.connect(QStringLiteral("player")),
                         X11MediaKeyGrab::create().release());
    tap.startWatchingMediaKeys();
    settle(QStringLiteral("player"));

    OtherClient desktop;
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
    QVERIFY(delegate.words.isEmpty());
    tap.stopWatchingMediaKeys();
}

void X11MediaKeyGrabTest::tapGivesUpTheKeyWhenARouterAppears()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    RecordingDelegate delegate;
    MprisMediaKeyTap tap(&delegate, bus.connect(QStringLiteral("player")),
                         X11MediaKeyGrab::create().release());
    tap.startWatchingMediaKeys();
    settle(QStringLiteral("player"));
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(delegate.words.size(), 2);

    auto router = bus.connect(QStringLiteral("router"));
    QVERIFY(router.registerService(QStringLiteral("org.gnome.SettingsDaemon.MediaKeys")));
    OtherClient desktop;
    QTRY_VERIFY(desktop.grabPlayPause(playPauseKeycode()));

    tap.stopWatchingMediaKeys();
}

// The test brings its own X server, so that grabs and synthetic key presses touch nothing else.
int main(int argc, char** argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    const pid_t server = fork();
    if (server == 0) {
        close(fds[0]);
        // Xvfb reports every display number it finds taken on the way.
        freopen("/dev/null", "w", stderr);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "640x480x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty()) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray(":") + display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");

    int status = 0;
    {
        QGuiApplication app(argc, argv);
        X11MediaKeyGrabTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return status;
}

#include "X11MediaKeyGrabTest.moc"
