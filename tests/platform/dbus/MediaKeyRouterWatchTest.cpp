/*
 * Checks that MediaKeyRouterWatch reports whether a known media-key router name is owned on the
 * bus. It gives exactly one answer after start, then routerPresent or noRouter as names come and
 * go, stays silent after stop, and gives noRouter at once without a bus. All tests share one
 * private dbus-daemon started once. Each party in a test uses its own named connection, and
 * cleanup closes those connections so the names owned in one test are gone before the next.
 */
#include "platform/dbus/MediaKeyRouterWatch.h"

#include "PrivateBus.h"

#include <QSignalSpy>
#include <QtTest>

class MediaKeyRouterWatchTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void answersAtStart_data();
    void answersAtStart();
    void followsRoutersComingAndGoing();
    void silentAfterStop();
    void withoutBusNoRouter();

  private:
    // One private daemon for the whole run; initTestCase fails if its address comes back empty.
    std::unique_ptr<PrivateBus> m_bus;
};

void MediaKeyRouterWatchTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
}

void MediaKeyRouterWatchTest::cleanup()
{
    // Disconnecting the named connections drops every name they registered, so each test starts
    // with no router on the bus.
    for (const char* name : {"watch", "router", "other"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

void MediaKeyRouterWatchTest::answersAtStart_data()
{
    QTest::addColumn<QString>("owned"); // a name on the bus before the watch starts
    QTest::addColumn<bool>("routed");

    // An empty name means nothing is registered before the watch starts.
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("another service") << "org.example.Other" << false;
    QTest::newRow("GNOME media keys") << "org.gnome.SettingsDaemon.MediaKeys" << true;
    QTest::newRow("GNOME settings") << "org.gnome.SettingsDaemon" << true;
    QTest::newRow("MATE settings") << "org.mate.SettingsDaemon" << true;
    QTest::newRow("KDE shortcuts") << "org.kde.kglobalaccel" << true;
}

void MediaKeyRouterWatchTest::answersAtStart()
{
    QFETCH(QString, owned);
    QFETCH(bool, routed);

    // A separate connection owns the name, so the watch sees it as another client's.
    auto other = m_bus->connect(QStringLiteral("other"));
    if (!owned.isEmpty())
        QVERIFY(other.registerService(owned));

    MediaKeyRouterWatch watch(m_bus->connect(QStringLiteral("watch")));
    QSignalSpy present(&watch, &MediaKeyRouterWatch::routerPresent);
    QSignalSpy absent(&watch, &MediaKeyRouterWatch::noRouter);
    watch.start();
    // Exactly one answer of either kind arrives at start; the next line checks which one.
    QTRY_COMPARE(present.size() + absent.size(), 1);
    QCOMPARE(present.size(), routed ? 1 : 0);
}

void MediaKeyRouterWatchTest::followsRoutersComingAndGoing()
{
    MediaKeyRouterWatch watch(m_bus->connect(QStringLiteral("watch")));
    QSignalSpy present(&watch, &MediaKeyRouterWatch::routerPresent);
    QSignalSpy absent(&watch, &MediaKeyRouterWatch::noRouter);
    watch.start();
    // With no router on the bus, the first answer is noRouter.
    QTRY_COMPARE(absent.size(), 1);

    auto router = m_bus->connect(QStringLiteral("router"));
    QVERIFY(router.registerService(QStringLiteral("org.kde.kglobalaccel")));
    QVERIFY(router.registerService(QStringLiteral("org.gnome.SettingsDaemon")));
    // Each router name that appears emits routerPresent, so two registrations give two signals.
    QTRY_COMPARE(present.size(), 2);

    // One of two leaving still leaves the keys routed; the last one leaving does not.
    QVERIFY(router.unregisterService(QStringLiteral("org.kde.kglobalaccel")));
    // Losing one name while another is still owned emits routerPresent again rather than noRouter.
    QTRY_COMPARE(present.size(), 3);
    QCOMPARE(absent.size(), 1);
    QVERIFY(router.unregisterService(QStringLiteral("org.gnome.SettingsDaemon")));
    QTRY_COMPARE(absent.size(), 2);
    // No further routerPresent follows the last name leaving.
    QCOMPARE(present.size(), 3);
}

void MediaKeyRouterWatchTest::silentAfterStop()
{
    MediaKeyRouterWatch watch(m_bus->connect(QStringLiteral("watch")));
    QSignalSpy present(&watch, &MediaKeyRouterWatch::routerPresent);
    QSignalSpy absent(&watch, &MediaKeyRouterWatch::noRouter);
    // The answer to the question asked at start arrives after stop: it is dropped.
    watch.start();
    watch.stop();
    auto router = m_bus->connect(QStringLiteral("router"));
    // A router that appears after stop must not be reported either.
    QVERIFY(router.registerService(QStringLiteral("org.kde.kglobalaccel")));
    // A fixed wait is used instead of QTRY because the check is that nothing arrives.
    QTest::qWait(200);
    QCOMPARE(present.size() + absent.size(), 0);
}

void MediaKeyRouterWatchTest::withoutBusNoRouter()
{
    // A socket path that does not exist gives a connection that is not connected.
    const auto noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/palmora-bus"), QStringLiteral("none"));
    MediaKeyRouterWatch watch(noBus);
    QSignalSpy absent(&watch, &MediaKeyRouterWatch::noRouter);
    watch.start();
    // Checked right after start with no wait, so without a bus the answer must come before the
    // event loop runs.
    QCOMPARE(absent.size(), 1);
}

QTEST_GUILESS_MAIN(MediaKeyRouterWatchTest)
#include "MediaKeyRouterWatchTest.moc"
