/*
 * Runs SystemMediaKeyTap against a private X display and private D-Bus daemons. It checks when the
 * tap grabs the play/pause key and when it leaves the key to a media-key router on the bus. A
 * RecordingDelegate stores each event's data1 word and the reporting tap; one key press reaches it
 * as two words. Whether the tap holds the key is read from outside, since a second X client's grab
 * of the same key succeeds only while the tap has no grab on it.
 */
#include "app/SystemMediaKeyTap.h"

#include "PrivateBus.h"
#include "PrivateDisplay.h"
#include "player/MediaKey.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

class RecordingDelegate : public MediaKeyDelegate
{
  public:
    void mediaKeyTap(MediaKeyTap* tap, const MediaKeyEvent& event) override
    {
        words.append(event.data1);
        taps.append(tap);
    }
    QList<qint32> words;
    QList<MediaKeyTap*> taps;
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
    // The blocking call lets replies queue up; processing events runs their handlers before the
    // test goes on.
    QCoreApplication::processEvents();
}

} // namespace

// The MPRIS service and the X11 key grab as one tap, on a private X server and a private bus.
class SystemMediaKeyTapTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void deliversGrabbedPresses();
    void leavesTheKeyToABusRouter();
    void givesUpTheKeyWhenARouterAppears();
    void servesTheSessionBus();
};

// Any warning at all fails the test, not only ones matching a narrower pattern.
void SystemMediaKeyTapTest::init()
{
    // A refused grab is expected on some desktops: nothing of it may reach the log.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void SystemMediaKeyTapTest::cleanup()
{
    // Named connections are reused by name until disconnected, so each test starts its player,
    // router and client connections fresh.
    for (const char* name : {"player", "router", "client"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

void SystemMediaKeyTapTest::deliversGrabbedPresses()
{
    RecordingDelegate delegate;
    // An address nobody listens on, so the tap has no bus at all and its grab alone has to deliver
    // presses.
    const auto noBus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("none"));
    SystemMediaKeyTap tap(&delegate, noBus, X11MediaKeyGrab::create());
    tap.startWatchingMediaKeys();
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(delegate.words.size(), 2);
    QVERIFY(isPlayPauseKeyDown(delegate.words[0]));
    QCOMPARE(decodeMediaKey(delegate.words[1]).keyState, 0x0B);
    QCOMPARE(delegate.taps, (QList<MediaKeyTap*>{&tap, &tap}));

    tap.stopWatchingMediaKeys();
    OtherClient desktop;
    // Succeeds only if stopping the tap released its X grab.
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
}

void SystemMediaKeyTapTest::leavesTheKeyToABusRouter()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    auto router = bus.connect(QStringLiteral("router"));
    // The router's name is owned before the tap starts.
    QVERIFY(router.registerService(QStringLiteral("org.kde.kglobalaccel")));

    RecordingDelegate delegate;
    SystemMediaKeyTap tap(&delegate, bus.connect(QStringLiteral("player")),
                          X11MediaKeyGrab::create());
    tap.startWatchingMediaKeys();
    settle(QStringLiteral("player"));

    OtherClient desktop;
    // The grab succeeds because the tap never took the key while a router held its name.
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
    QVERIFY(delegate.words.isEmpty());
    tap.stopWatchingMediaKeys();
}

void SystemMediaKeyTapTest::givesUpTheKeyWhenARouterAppears()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    RecordingDelegate delegate;
    SystemMediaKeyTap tap(&delegate, bus.connect(QStringLiteral("player")),
                          X11MediaKeyGrab::create());
    tap.startWatchingMediaKeys();
    settle(QStringLiteral("player"));
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(delegate.words.size(), 2);

    auto router = bus.connect(QStringLiteral("router"));
    // The router appears mid-session. The name-owner change reaches the tap asynchronously, so the
    // grab below is retried until the tap has let the key go.
    QVERIFY(router.registerService(QStringLiteral("org.gnome.SettingsDaemon.MediaKeys")));
    OtherClient desktop;
    QTRY_VERIFY(desktop.grabPlayPause(playPauseKeycode()));

    tap.stopWatchingMediaKeys();
}

void SystemMediaKeyTapTest::servesTheSessionBus()
{
    PrivateBus bus;
    QVERIFY(!bus.address().isEmpty());
    // The system tap uses the session bus: make it ours before anything connects to it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const auto client = bus.connect(QStringLiteral("client"));
    const QString name = QString::fromLatin1(kMprisBusName);

    RecordingDelegate delegate;
    const auto tap = makeSystemMediaKeyTap(&delegate);
    tap->startWatchingMediaKeys();
    QTRY_VERIFY(PrivateBus::hasOwner(client, name));
    const QDBusMessage reply = PrivateBus::call(
        client, QDBusMessage::createMethodCall(name, QString::fromLatin1(kMprisObjectPath),
                                               QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                               QStringLiteral("PlayPause")));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // Compared without retrying: the PlayPause call's two words have reached the delegate by the
    // time its reply arrives.
    QCOMPARE(delegate.words.size(), 2);
    QCOMPARE(delegate.taps.value(0), tap.get());
    // No router on the bus: the play/pause key is the tap's.
    QVERIFY(pressPlayPause());
    QTRY_COMPARE(delegate.words.size(), 4);

    tap->stopWatchingMediaKeys();
    // Stopping releases the MPRIS name as well as the key grab.
    QTRY_VERIFY(!PrivateBus::hasOwner(client, name));
    OtherClient desktop;
    QVERIFY(desktop.grabPlayPause(playPauseKeycode()));
}

int main(int argc, char** argv)
{
    const PrivateDisplay display;
    // The display must be running before QGuiApplication is constructed; otherwise the binary
    // exits with 1 and no test runs.
    if (!display.isRunning())
        return 1;
    QGuiApplication app(argc, argv);
    SystemMediaKeyTapTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SystemMediaKeyTapTest.moc"
