/*
 * Drives DBusNotificationCenter against a RecordingServer on a private bus daemon, the two on
 * separate named connections, and reads back what the server was asked. The daemon starts once for
 * all tests; each test gets a new center on the connection named center and registers its server
 * object and the notification service name on another connection. cleanup() drops every named
 * connection so the name is free again, while settle() and QTRY_COMPARE give asynchronous calls
 * and replies time to arrive. Covered are the fields of a notification, markup escaping by server
 * capability, one capability query per server, replacement ids, withdrawal and the cases with no
 * server or no bus.
 */
#include "platform/dbus/DBusNotificationCenter.h"

#include "PrivateBus.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// A notification server that records what it is asked.
class RecordingServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    // The arguments of one Notify call, in the order the method takes them.
    struct Notification
    {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };

    explicit RecordingServer(QStringList serverCapabilities)
        : capabilities(std::move(serverCapabilities))
    {
    }

    QStringList capabilities;
    int capabilityQueries = 0;
    QList<Notification> received;
    QList<uint> closed;
    // The id the next new notification gets: another server's numbers than the count.
    uint nextId = 41;

  public slots:
    QStringList GetCapabilities()
    {
        ++capabilityQueries;
        return capabilities;
    }

    uint Notify(const QString& appName,
                uint replacesId,
                const QString& appIcon,
                const QString& summary,
                const QString& body,
                const QStringList& actions,
                const QVariantMap& hints,
                int expireTimeout)
    {
        received.append(
            {appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        // A replacement keeps the id it names, and a new notification takes nextId: the first gets
        // 41 and every later replacement of it is answered with 41 again.
        return replacesId != 0 ? replacesId : nextId++;
    }

    void CloseNotification(uint id) { closed.append(id); }
};

class DBusNotificationCenterTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void notify_data();
    void notify();
    void capabilitiesAskedOnce();
    void withoutServerNothingBreaks();
    void newServerIsAskedAgain();
    void eachReplacesTheLast();
    void withdrawClosesTheLast();
    void withoutBusNothingHappens();

  private:
    // Returns null when registering the service name fails, for instance while another connection
    // still holds it.
    std::unique_ptr<RecordingServer> startServer(const QString& connectionName,
                                                 const QStringList& capabilities);
    // Lets every reply already on its way to the center arrive.
    void settle();

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<DBusNotificationCenter> m_center;
};

void DBusNotificationCenterTest::initTestCase()
{
    // One daemon serves every test; per-test state lives on the named connections that cleanup()
    // drops.
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
}

void DBusNotificationCenterTest::init()
{
    // A missing server is an everyday case, not something to print.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_center =
        std::make_unique<DBusNotificationCenter>(m_bus->connect(QStringLiteral("center")), nullptr);
}

void DBusNotificationCenterTest::cleanup()
{
    // The center goes before its connection; disconnecting server, plain and markup frees the
    // service name for the next test's server.
    m_center.reset();
    for (const char* name : {"center", "server", "plain", "markup"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

std::unique_ptr<RecordingServer>
DBusNotificationCenterTest::startServer(const QString& connectionName,
                                        const QStringList& capabilities)
{
    auto server = std::make_unique<RecordingServer>(capabilities);
    auto connection = m_bus->connect(connectionName);
    // ExportAllSlots makes GetCapabilities, Notify and CloseNotification callable over the bus.
    connection.registerObject(kPath, server.get(), QDBusConnection::ExportAllSlots);
    if (!connection.registerService(kService))
        return nullptr;
    return server;
}

void DBusNotificationCenterTest::settle()
{
    const auto connection = QDBusConnection(QStringLiteral("center"));
    // A few rounds: each notification goes out once the reply to the one before is in.
    for (int round = 0; round < 5; ++round) {
        // Each round sends GetId to the bus daemon on the center's own connection and then runs
        // the event loop, so replies read in the meantime are handled.
        PrivateBus::call(connection,
                         QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("GetId")));
        QCoreApplication::processEvents();
    }
}

void DBusNotificationCenterTest::notify_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("body");

    const QStringList markup{QStringLiteral("body"), QStringLiteral("body-markup")};
    const QStringList plain{QStringLiteral("body"), QStringLiteral("actions")};
    // A plain server gets the subtitle unchanged as body; a markup server gets &, < and > escaped,
    // so a tag or link shows as text. The title goes out unescaped as the summary in every row.
    QTest::newRow("plain server") << plain << "Rock & Roll"
                                  << "Tom & <b>Jerry</b>"
                                  << "Tom & <b>Jerry</b>";
    QTest::newRow("markup server, ampersand") << markup << "Rock & Roll"
                                              << "Tom & Jerry"
                                              << "Tom &amp; Jerry";
    QTest::newRow("markup server, link stays text")
        << markup << "<i>Title</i>"
        << "<a href=\"http://127.0.0.1/\">x</a>"
        << "&lt;a href=\"http://127.0.0.1/\"&gt;x&lt;/a&gt;";
    QTest::newRow("markup server, empty subtitle") << markup << "Title"
                                                   << ""
                                                   << "";
}

void DBusNotificationCenterTest::notify()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, body);

    const auto server = startServer(QStringLiteral("server"), capabilities);
    QVERIFY(server);
    m_center->deliver(title, subtitle);
    QTRY_COMPARE(server->received.size(), 1);
    const RecordingServer::Notification& n = server->received.first();
    QCOMPARE(n.appName, "Palmora");
    QCOMPARE(n.replacesId, 0u);
    QCOMPARE(n.appIcon, "fm.palmora.Palmora");
    QCOMPARE(n.summary, title);
    QCOMPARE(n.body, body);
    QCOMPARE(n.actions, QStringList());
    // The hints are the desktop entry, urgency as a byte with 0, the low level in the notification
    // spec, and a music category.
    QCOMPARE(n.hints,
             QVariantMap({{QStringLiteral("desktop-entry"), QStringLiteral("fm.palmora.Palmora")},
                          {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
                          {QStringLiteral("category"), QStringLiteral("x-gnome.music")}}));
    // -1 leaves the display time to the server.
    QCOMPARE(n.expireTimeout, -1);
}

void DBusNotificationCenterTest::capabilitiesAskedOnce()
{
    const auto server = startServer(QStringLiteral("server"), {QStringLiteral("body-markup")});
    QVERIFY(server);
    // Two before the answer and one after it, in order and all escaped.
    m_center->deliver(QStringLiteral("One"), QStringLiteral("A & B"));
    m_center->deliver(QStringLiteral("Two"), QStringLiteral("C & D"));
    QTRY_COMPARE(server->received.size(), 2);
    m_center->deliver(QStringLiteral("Three"), QStringLiteral("E & F"));
    QTRY_COMPARE(server->received.size(), 3);
    // The first capability answer is kept and used for the later deliveries too.
    QCOMPARE(server->capabilityQueries, 1);
    QStringList bodies;
    for (const auto& n : server->received)
        bodies << n.summary + QLatin1Char(':') + n.body;
    QCOMPARE(bodies, QStringList({"One:A &amp; B", "Two:C &amp; D", "Three:E &amp; F"}));
}

void DBusNotificationCenterTest::withoutServerNothingBreaks()
{
    m_center->deliver(QStringLiteral("Lost"), QStringLiteral("Nobody"));
    m_center->deliver(QStringLiteral("Lost"), QStringLiteral("Again"));
    // Both deliveries find no server and are not kept for later.
    settle();

    // A server that starts later gets the next notification, and only that one.
    const auto server = startServer(QStringLiteral("server"), {QStringLiteral("body-markup")});
    QVERIFY(server);
    m_center->deliver(QStringLiteral("Found"), QStringLiteral("R & B"));
    QTRY_COMPARE(server->received.size(), 1);
    QCOMPARE(server->received.first().summary, "Found");
    QCOMPARE(server->received.first().body, "R &amp; B");
}

void DBusNotificationCenterTest::newServerIsAskedAgain()
{
    const auto plain = startServer(QStringLiteral("plain"), {QStringLiteral("body")});
    QVERIFY(plain);
    m_center->deliver(QStringLiteral("First"), QStringLiteral("A & B"));
    QTRY_COMPARE(plain->received.size(), 1);
    QCOMPARE(plain->received.first().body, "A & B");
    // Disconnecting releases the service name so the markup server can take it.
    QDBusConnection::disconnectFromBus(QStringLiteral("plain"));

    const auto markup = startServer(QStringLiteral("markup"), {QStringLiteral("body-markup")});
    QVERIFY(markup);
    // Lets pending bus traffic reach the center before delivering; the escaped body below shows
    // the new owner's capabilities were asked for again.
    settle();
    m_center->deliver(QStringLiteral("Second"), QStringLiteral("A & B"));
    QTRY_COMPARE(markup->received.size(), 1);
    QCOMPARE(markup->received.first().body, "A &amp; B");
    // The old server's id means nothing to the new one.
    QCOMPARE(markup->received.first().replacesId, 0u);
}

void DBusNotificationCenterTest::eachReplacesTheLast()
{
    const auto server = startServer(QStringLiteral("server"), {QStringLiteral("body")});
    QVERIFY(server);
    // Three at once, before any id is known, and one later: every one after the first replaces
    // it, in order.
    m_center->deliver(QStringLiteral("One"), QString());
    m_center->deliver(QStringLiteral("Two"), QString());
    m_center->deliver(QStringLiteral("Three"), QString());
    // Two and Three carry 41, so they went out only after the first Notify's reply had brought
    // that id.
    QTRY_COMPARE(server->received.size(), 3);
    settle();
    m_center->deliver(QStringLiteral("Four"), QString());
    QTRY_COMPARE(server->received.size(), 4);
    QStringList sent;
    for (const auto& n : server->received)
        sent << QStringLiteral("%1 replaces %2").arg(n.summary).arg(n.replacesId);
    QCOMPARE(sent, QStringList({"One replaces 0", "Two replaces 41", "Three replaces 41",
                                "Four replaces 41"}));
    // Replacing closes nothing.
    QVERIFY(server->closed.isEmpty());
}

void DBusNotificationCenterTest::withdrawClosesTheLast()
{
    // Nothing shown, nothing to close.
    m_center->withdraw();
    // With a server but still nothing delivered, withdraw() must not close anything either.
    const auto server = startServer(QStringLiteral("server"), {QStringLiteral("body")});
    QVERIFY(server);
    m_center->withdraw();
    settle();
    QVERIFY(server->closed.isEmpty());

    m_center->deliver(QStringLiteral("One"), QString());
    m_center->deliver(QStringLiteral("Two"), QString());
    QTRY_COMPARE(server->received.size(), 2);
    settle();
    // The server answers on this thread, so the blocking call runs out its time and the request
    // is read afterwards.
    m_center->withdraw();
    QTRY_COMPARE(server->closed, QList<uint>({41}));
    // Once: a second withdrawal has nothing left to close.
    m_center->withdraw();
    settle();
    // settle() gives a stray second close time to arrive before the list is checked.
    QCOMPARE(server->closed, QList<uint>({41}));
}

void DBusNotificationCenterTest::withoutBusNothingHappens()
{
    const auto noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/palmora-bus"), QStringLiteral("none"));
    // The socket path does not exist, so the connection named none never connects.
    QVERIFY(!noBus.isConnected());
    DBusNotificationCenter center(noBus, nullptr);
    center.deliver(QStringLiteral("Title"), QStringLiteral("Artist"));
    // Running the event loop lets any deferred work of the center happen while failOnWarning still
    // watches for warnings.
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(DBusNotificationCenterTest)
#include "DBusNotificationCenterTest.moc"
