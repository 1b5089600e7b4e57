/*
 * Tests the item over a private bus: a "host" connection reads its properties and calls its
 * methods, a fake watcher records registrations, and the menu is queried through
 * com.canonical.dbusmenu. initTestCase makes the bus and the host connection once. init builds a
 * fresh five-action menu and a new item for each test, and cleanup destroys the item, drops its
 * "item" connection and stops any watcher. The item reads a clock the test controls through m_now,
 * which tests advance to move clicks out of one another's double-click window. It reports each
 * ended activation token through a callback that records it in m_endedLaunches.
 */
#include "platform/dbus/StatusNotifierItem.h"

#include "PrivateBus.h"
#include "platform/dbus/DBusMenuTypes.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Structured properties arrive as a QDBusArgument inside the variant; qdbus_cast demarshals it
// into T, which needs the types registered in initTestCase.
template <typename T> T fromDBus(const QVariant& value)
{
    return qdbus_cast<T>(value.value<QDBusArgument>());
}

// A square in one colour, so that the images the item offers can be read back.
QIcon redIcon()
{
    // One solid colour means the first pixel of every image the item offers is red, whatever size
    // it is drawn at.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// The desktop's watcher, as far as an item sees it: it takes registrations.
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

  public:
    // Service names in the order they registered; tests compare it with a one-element list, so a
    // repeated registration fails them.
    QStringList registered;

  public slots:
    // Exported through ExportAllSlots, so the slot's name is the D-Bus method name the item calls.
    void RegisterStatusNotifierItem(const QString& service) { registered << service; }
};

// Counts a signal of the menu as a host receives it.
class LayoutUpdates : public QObject
{
    Q_OBJECT

  public:
    int count = 0;

  public slots:
    // The signature must match SLOT(updated(uint, int)) given to connect; the arguments are
    // ignored.
    void updated(uint, int) { ++count; }
};

// The ItemsPropertiesUpdated signals a host receives.
class PropertyUpdates : public QObject
{
    Q_OBJECT

  public:
    QList<QDBusMessage> messages;

  public slots:
    // Takes the whole message so the test can demarshal its arguments itself.
    void updated(const QDBusMessage& message) { messages << message; }
};

// The item as the real hosts use it, on a bus of the test's own: its registration with the
// watcher, what hosts read of it, the calls they make and its menu over com.canonical.dbusmenu.
class StatusNotifierItemTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void registersWithTheWatcherWhenItComesAndAgainAfterARestart();
    void properties_data();
    void properties();
    void imagesAtEachSizeInNetworkOrder();
    void toolTipNamesTheApplicationAndSaysMore();
    void hostCallsReachTheItem();
    void activationTokenIsInPlaceForTheClickThenEnded();
    void menuLayoutCarriesTheActions();
    void hostClickTriggersTheAction();
    void groupCallsAsGtkHostsMakeThem();
    void openingTheMenuRefreshesItAndCountsForTheClickHabit();
    void unknownMenuItemIsAnError();
    void changedItemsAreAnnouncedWithTheirProperties();

  private:
    void startWatcher();
    void stopWatcher();
    QVariant property(const QString& interface, const QString& name);
    QDBusMessage call(const QString& path,
                      const QString& interface,
                      const QString& method,
                      const QVariantList& arguments = {});

    std::unique_ptr<PrivateBus> m_bus;
    // An unnamed placeholder until initTestCase assigns the host connection.
    QDBusConnection m_host{QString()};
    std::unique_ptr<FakeWatcher> m_watcher;
    // Starts at 100s; the item reads it through a lambda, and tests add to it to space clicks
    // apart.
    std::chrono::steady_clock::time_point m_now{100s};
    // Tokens the item reported as ended, cleared in init.
    QStringList m_endedLaunches;
    std::unique_ptr<QMenu> m_menu;
    // These three point into m_menu, which owns them.
    QAction* m_hidden = nullptr;
    QAction* m_notify = nullptr;
    QAction* m_quit = nullptr;
    // Declared after the menu, so it is destroyed before the menu it refers to.
    std::unique_ptr<StatusNotifierItem> m_item;
};

void StatusNotifierItemTest::initTestCase()
{
    // Must come before any marshalling or demarshalling of these types.
    registerDBusMenuTypes();
    registerStatusNotifierTypes();
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    m_host = m_bus->connect(QStringLiteral("host"));
    QVERIFY(m_host.isConnected());
}

void StatusNotifierItemTest::init()
{
    m_endedLaunches.clear();
    // The order is relied on by index: 0 hidden, 1 with mnemonic and escaped ampersand, 2
    // separator, 3 checkable and checked, 4 disabled.
    m_menu = std::make_unique<QMenu>();
    m_hidden = m_menu->addAction(QStringLiteral("Hidden"));
    m_hidden->setVisible(false);
    m_menu->addAction(QStringLiteral("&Pause && play"));
    m_menu->addSeparator();
    m_notify = m_menu->addAction(QStringLiteral("Notify_me"));
    m_notify->setCheckable(true);
    m_notify->setChecked(true);
    m_quit = m_menu->addAction(QStringLiteral("Quit"));
    m_quit->setEnabled(false);

    // The connection is named "item" so that cleanup can drop it by name.
    m_item = std::make_unique<StatusNotifierItem>(
        m_bus->connect(QStringLiteral("item")), QStringLiteral("Palmora"), [this] { return m_now; },
        [this](const QString& token) { m_endedLaunches << token; });
    m_item->setContextMenu(m_menu.get());
    m_item->setImage(redIcon());
    m_item->setToolTip(QStringLiteral("Palmora"));
}

void StatusNotifierItemTest::cleanup()
{
    // Destroying the item first and then dropping the name means the next init's connect("item")
    // makes a new connection instead of handing back this one.
    m_item.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("item"));
    stopWatcher();
}

void StatusNotifierItemTest::startWatcher()
{
    // Named "watcher" so stopWatcher can drop it; the object is registered before the name is
    // taken, so it is there as soon as the item sees the name.
    QDBusConnection watcherBus = m_bus->connect(QStringLiteral("watcher"));
    m_watcher = std::make_unique<FakeWatcher>();
    QVERIFY(watcherBus.registerObject(QStringLiteral("/StatusNotifierWatcher"), m_watcher.get(),
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(watcherBus.registerService(kWatcherName));
}

void StatusNotifierItemTest::stopWatcher()
{
    if (!m_watcher)
        return;
    m_watcher.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    // Waits until the daemon no longer lists the name, so the next startWatcher is a fresh
    // appearance.
    QTRY_VERIFY(!PrivateBus::hasOwner(m_host, kWatcherName));
}

QVariant StatusNotifierItemTest::property(const QString& interface, const QString& name)
{
    const QDBusMessage reply =
        call(kItemPath, kProperties, QStringLiteral("Get"), {interface, name});
    // Get replies with a variant wrapped in QDBusVariant; a reply with no argument gives an
    // invalid QVariant.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QDBusMessage StatusNotifierItemTest::call(const QString& path,
                                          const QString& interface,
                                          const QString& method,
                                          const QVariantList& arguments)
{
    // The destination is read from the item on each call.
    auto message = QDBusMessage::createMethodCall(m_item->serviceName(), path, interface, method);
    message.setArguments(arguments);
    return PrivateBus::call(m_host, message);
}

void StatusNotifierItemTest::registersWithTheWatcherWhenItComesAndAgainAfterARestart()
{
    QSignalSpy appeared(m_item.get(), &StatusItem::buttonAppeared);
    m_item->show();
    QVERIFY(!m_item->serviceName().isEmpty());
    // With no watcher yet, the item has registered nowhere, so it has no button.
    QVERIFY(!m_item->hasButton());

    // The panel starts after the item.
    startWatcher();
    // Registration arrives asynchronously, hence QTRY.
    QTRY_COMPARE(m_watcher->registered, QStringList{m_item->serviceName()});
    QTRY_VERIFY(m_item->hasButton());
    QCOMPARE(appeared.size(), 1);

    // The panel restarts: the item registers with the new watcher, with no second appearance.
    stopWatcher();
    startWatcher();
    // The new FakeWatcher starts with an empty list, so this proves a fresh registration, while
    // appeared stays at 1.
    QTRY_COMPARE(m_watcher->registered, QStringList{m_item->serviceName()});
    QCOMPARE(appeared.size(), 1);
}

void StatusNotifierItemTest::properties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Category") << "Category" << QVariant(QStringLiteral("ApplicationStatus"));
    QTest::newRow("Id") << "Id" << QVariant(QStringLiteral("palmora"));
    QTest::newRow("Title") << "Title" << QVariant(QStringLiteral("Palmora"));
    QTest::newRow("Status") << "Status" << QVariant(QStringLiteral("Active"));
    QTest::newRow("ItemIsMenu") << "ItemIsMenu" << QVariant(false);
    QTest::newRow("IconAccessibleDesc")
        << "IconAccessibleDesc" << QVariant(QStringLiteral("Palmora"));
    // An icon that is no theme's has no name: hosts draw the images.
    QTest::newRow("IconName") << "IconName" << QVariant(QString());
    QTest::newRow("Menu") << "Menu"
                          << QVariant::fromValue(
                                 QDBusObjectPath(QStringLiteral("/StatusNotifierItem/Menu")));
}

void StatusNotifierItemTest::properties()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    m_item->show();
    QCOMPARE(property(kItemInterface, name), value);
}

void StatusNotifierItemTest::imagesAtEachSizeInNetworkOrder()
{
    m_item->show();
    const auto pixmaps =
        fromDBus<StatusNotifierPixmapList>(property(kItemInterface, QStringLiteral("IconPixmap")));
    QList<int> sizes;
    for (const StatusNotifierPixmap& pixmap : pixmaps) {
        QCOMPARE(pixmap.width, pixmap.height);
        // Four bytes per pixel, e.g. 16 × 16 × 4 = 1024 bytes.
        QCOMPARE(pixmap.pixels.size(), pixmap.width * pixmap.height * 4);
        // Opaque red: alpha, red, green, blue, byte by byte.
        QCOMPARE(pixmap.pixels.left(4), QByteArray("\xff\xff\x00\x00", 4));
        sizes << pixmap.width;
    }
    // One image per size, smallest first.
    QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48}));
}

void StatusNotifierItemTest::toolTipNamesTheApplicationAndSaysMore()
{
    m_item->show();
    auto toolTip =
        fromDBus<StatusNotifierToolTip>(property(kItemInterface, QStringLiteral("ToolTip")));
    QCOMPARE(toolTip.title, QStringLiteral("Palmora"));
    QCOMPARE(toolTip.text, QString());

    QSignalSpy changed(m_item.get(), &StatusNotifierItem::toolTipChanged);
    // With text alone, the title stays the application's name and the text goes under it.
    m_item->setToolTip(QStringLiteral("Reconnecting: no network"));
    QCOMPARE(changed.size(), 1);
    toolTip = fromDBus<StatusNotifierToolTip>(property(kItemInterface, QStringLiteral("ToolTip")));
    QCOMPARE(toolTip.title, QStringLiteral("Palmora"));
    QCOMPARE(toolTip.text, QStringLiteral("Reconnecting: no network"));

    // A sleep timer's line under the name: the name stays the title alone.
    m_item->setToolTip(QStringLiteral("Palmora\nSleep timer: 14 min left"));
    toolTip = fromDBus<StatusNotifierToolTip>(property(kItemInterface, QStringLiteral("ToolTip")));
    QCOMPARE(toolTip.title, QStringLiteral("Palmora"));
    QCOMPARE(toolTip.text, QStringLiteral("Sleep timer: 14 min left"));
}

void StatusNotifierItemTest::hostCallsReachTheItem()
{
    m_item->show();
    QSignalSpy clicked(m_item.get(), &StatusItem::clicked);
    QSignalSpy middle(m_item.get(), &StatusItem::secondaryClicked);
    QSignalSpy wheel(m_item.get(), &StatusItem::wheelTurned);
    QSignalSpy habit(m_item.get(), &StatusItem::clickMayOpenMenuChanged);
    QVERIFY(m_item->clickMayOpenMenu());

    // A click with no menu opened before it: the host activates on a click.
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toPoint(), QPoint(1154, 16));
    QCOMPARE(habit.size(), 1);
    // The first click with no menu opened before it turns the habit off, and the change is
    // signalled once.
    QVERIFY(!m_item->clickMayOpenMenu());
    // A GTK host's double press, reported twice for one press of the button: one click.
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    QCOMPARE(clicked.size(), 1);
    m_now += 400ms;
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    QCOMPARE(clicked.size(), 2);
    call(kItemPath, kItemInterface, QStringLiteral("SecondaryActivate"), {1154, 16});
    QCOMPARE(middle.size(), 1);
    // A delta of -120 becomes one step, -1.
    call(kItemPath, kItemInterface, QStringLiteral("Scroll"), {-120, QStringLiteral("Vertical")});
    QCOMPARE(wheel.size(), 1);
    QCOMPARE(wheel.first().first().toInt(), -1);
    // No token was provided, so nothing was ended.
    QVERIFY(m_endedLaunches.isEmpty());
}

void StatusNotifierItemTest::activationTokenIsInPlaceForTheClickThenEnded()
{
    m_item->show();
    QByteArray tokenDuringClick;
    // Reads the environment inside the clicked slot, while the token should be set.
    connect(m_item.get(), &StatusItem::clicked, this,
            [&tokenDuringClick] { tokenDuringClick = qgetenv("XDG_ACTIVATION_TOKEN"); });

    call(kItemPath, kItemInterface, QStringLiteral("ProvideXdgActivationToken"),
         {QStringLiteral("shell/Palmora/7_TIME42")});
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    QCOMPARE(tokenDuringClick, QByteArray("shell/Palmora/7_TIME42"));
    // The variable is removed once the click is handled.
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    QCOMPARE(m_endedLaunches, QStringList{"shell/Palmora/7_TIME42"});

    // A token is used once; a click without one ends nothing.
    m_now += 1s;
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    // Empty because the variable was unset during this second click.
    QCOMPARE(tokenDuringClick, QByteArray());
    QCOMPARE(m_endedLaunches.size(), 1);

    // A middle click that shows nothing still ends the launch.
    call(kItemPath, kItemInterface, QStringLiteral("ProvideXdgActivationToken"),
         {QStringLiteral("second")});
    call(kItemPath, kItemInterface, QStringLiteral("SecondaryActivate"), {0, 0});
    QCOMPARE(m_endedLaunches, (QStringList{"shell/Palmora/7_TIME42", "second"}));
}

void StatusNotifierItemTest::menuLayoutCarriesTheActions()
{
    m_item->show();
    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("GetLayout"), {0, -1, QStringList()});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const auto root = fromDBus<DBusMenuLayoutItem>(reply.arguments().value(1));
    QCOMPARE(root.id, 0);
    QCOMPARE(root.properties.value(QStringLiteral("children-display")),
             QVariant(QStringLiteral("submenu")));
    QCOMPARE(root.children.size(), 5);

    const auto at = [&root](int index) { return root.children.at(index).properties; };
    QCOMPARE(at(0).value(QStringLiteral("visible")), QVariant(false));
    // Qt's mnemonic and escaped ampersand, the host's underscores.
    QCOMPARE(at(1).value(QStringLiteral("label")), QVariant(QStringLiteral("_Pause & play")));
    QCOMPARE(at(2).value(QStringLiteral("type")), QVariant(QStringLiteral("separator")));
    // A literal underscore is doubled so the host shows it rather than taking it as a mnemonic.
    QCOMPARE(at(3).value(QStringLiteral("label")), QVariant(QStringLiteral("Notify__me")));
    QCOMPARE(at(3).value(QStringLiteral("toggle-type")), QVariant(QStringLiteral("checkmark")));
    // Checked maps to 1.
    QCOMPARE(at(3).value(QStringLiteral("toggle-state")), QVariant(1));
    QCOMPARE(at(4).value(QStringLiteral("enabled")), QVariant(false));

    // Only the properties asked for.
    const QDBusMessage labels =
        call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
             QStringLiteral("GetLayout"), {0, -1, QStringList{QStringLiteral("label")}});
    const auto labelled = fromDBus<DBusMenuLayoutItem>(labels.arguments().value(1));
    QCOMPARE(labelled.children.at(3).properties.keys(), QStringList{"label"});
}

void StatusNotifierItemTest::hostClickTriggersTheAction()
{
    m_item->show();
    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("GetLayout"), {0, -1, QStringList()});
    const auto root = fromDBus<DBusMenuLayoutItem>(reply.arguments().value(1));
    // Ids are read from the layout, not assumed.
    const int notifyId = root.children.at(3).id;
    const int quitId = root.children.at(4).id;
    QSignalSpy quit(m_quit, &QAction::triggered);

    // GNOME's extension hands over a token with each click on an item: its launch ends.
    call(kItemPath, kItemInterface, QStringLiteral("ProvideXdgActivationToken"),
         {QStringLiteral("menu-click")});
    call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface, QStringLiteral("Event"),
         {notifyId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    // The toggle may take effect after the reply, hence QTRY.
    QTRY_VERIFY(!m_notify->isChecked());
    QTRY_COMPARE(m_endedLaunches, QStringList{"menu-click"});
    // A disabled item does nothing.
    call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface, QStringLiteral("Event"),
         {quitId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    // Runs pending events so that a queued trigger would have been counted.
    QTest::qWait(0);
    QCOMPARE(quit.size(), 0);
}

void StatusNotifierItemTest::groupCallsAsGtkHostsMakeThem()
{
    // libdbusmenu's clients (Xfce, waybar) open the menu and click in groups.
    m_item->show();
    const QDBusMessage layout = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                     QStringLiteral("GetLayout"), {0, -1, QStringList()});
    const int notifyId =
        fromDBus<DBusMenuLayoutItem>(layout.arguments().value(1)).children.at(3).id;

    const QDBusMessage shown =
        call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
             QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, 999})});
    QCOMPARE(shown.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(shown.arguments().size(), 2);
    QCOMPARE(qdbus_cast<QList<int>>(shown.arguments().at(1)), QList<int>{999});

    DBusMenuEventList events{{notifyId, QStringLiteral("clicked"), QDBusVariant(0), 0}};
    const QDBusMessage clicked = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                      QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
    QCOMPARE(clicked.type(), QDBusMessage::ReplyMessage);
    // An empty list: every event's id was known.
    QCOMPARE(qdbus_cast<QList<int>>(clicked.arguments().value(0)), QList<int>{});
    QTRY_VERIFY(!m_notify->isChecked());
}

void StatusNotifierItemTest::openingTheMenuRefreshesItAndCountsForTheClickHabit()
{
    m_item->show();
    LayoutUpdates updates;
    // The SLOT string must match LayoutUpdates::updated exactly or connect fails.
    QVERIFY(m_host.connect(m_item->serviceName(), QStringLiteral("/StatusNotifierItem/Menu"),
                           kMenuInterface, QStringLiteral("LayoutUpdated"), &updates,
                           SLOT(updated(uint, int))));
    // What the tray menu does as it opens: it reads the player again.
    connect(m_menu.get(), &QMenu::aboutToShow, this,
            [this] { m_quit->setText(QStringLiteral("Quit now")); });
    QSignalSpy habit(m_item.get(), &StatusItem::clickMayOpenMenuChanged);
    QSignalSpy opened(m_item.get(), &StatusItem::menuOpened);

    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("AboutToShow"), {0});
    QCOMPARE(reply.arguments().value(0), QVariant(true));
    QCOMPARE(opened.size(), 1);
    QTRY_VERIFY(updates.count >= 1);
    // Nothing changed this time.
    const QDBusMessage again = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("AboutToShow"), {0});
    // No action changed since the last AboutToShow, so no update is needed.
    QCOMPARE(again.arguments().value(0), QVariant(false));

    // An Activate a double click after the menu opened: a host that opens the menu on a click.
    m_now += 300ms;
    call(kItemPath, kItemInterface, QStringLiteral("Activate"), {1154, 16});
    QVERIFY(m_item->clickMayOpenMenu());
    QCOMPARE(habit.size(), 0);
}

void StatusNotifierItemTest::unknownMenuItemIsAnError()
{
    m_item->show();
    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("GetLayout"), {999, -1, QStringList()});
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // An id not in the menu is answered with this error name.
    QCOMPARE(reply.errorName(), QStringLiteral("com.canonical.dbusmenu.Error.UnknownId"));
}

void StatusNotifierItemTest::changedItemsAreAnnouncedWithTheirProperties()
{
    // GNOME's extension reads a label or a check mark anew only from these signals.
    m_item->show();
    PropertyUpdates updates;
    QVERIFY(m_host.connect(m_item->serviceName(), QStringLiteral("/StatusNotifierItem/Menu"),
                           kMenuInterface, QStringLiteral("ItemsPropertiesUpdated"), &updates,
                           SLOT(updated(QDBusMessage))));
    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem/Menu"), kMenuInterface,
                                    QStringLiteral("GetLayout"), {0, -1, QStringList()});
    const int notifyId = fromDBus<DBusMenuLayoutItem>(reply.arguments().value(1)).children.at(3).id;

    // Both changes to one action are expected to arrive as a single signal with one entry.
    m_notify->setChecked(false);
    m_notify->setText(QStringLiteral("Notify"));
    QTRY_COMPARE(updates.messages.size(), 1);
    const auto changed =
        fromDBus<DBusMenuItemPropertiesList>(updates.messages.at(0).arguments().value(0));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).id, notifyId);
    QCOMPARE(changed.at(0).properties.value(QStringLiteral("label")), QVariant("Notify"));
    // Unchecked maps to 0.
    QCOMPARE(changed.at(0).properties.value(QStringLiteral("toggle-state")), QVariant(0));
}

QTEST_MAIN(StatusNotifierItemTest)
#include "StatusNotifierItemTest.moc"
