/*
 * Builds a menu holding one action and a submenu of two checkable choices in an exclusive-optional
 * group, hands it to an exporter whose connection is not on any bus, and calls the exporter's
 * layout, properties, aboutToShow and handleEvent directly as a tray host would over the bus.
 * init() rebuilds everything for each test and cleanup() destroys the exporter before the menus it
 * was given.
 */
#include "platform/dbus/DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The exporter with submenus as the tray menu has them (the last tracks, the sleep timer's
// choices as radio items): what the bus interface answers, read off the exporter itself.
class DBusMenuExporterTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void submenusCarryTheirItemsAndRadioChoices();
    void aSubmenusChangesAreAnnouncedAndItsItemsClicked();

  private:
    std::unique_ptr<QMenu> m_menu;
    // Held apart from m_menu because addMenu does not make the parent menu own the submenu.
    std::unique_ptr<QMenu> m_sleep;
    QAction* m_off = nullptr;
    QAction* m_quarter = nullptr;
    std::unique_ptr<DBusMenuExporter> m_exporter;
};

void DBusMenuExporterTest::init()
{
    m_menu = std::make_unique<QMenu>();
    m_menu->addAction(QStringLiteral("Copy Title"));
    m_sleep = std::make_unique<QMenu>(QStringLiteral("Sleep Timer"));
    auto* choices = new QActionGroup(m_sleep.get());
    // At most one choice checked, and the checked one may also be cleared.
    choices->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_off = m_sleep->addAction(QStringLiteral("Off"));
    m_quarter = m_sleep->addAction(QStringLiteral("15 minutes"));
    for (QAction* choice : {m_off, m_quarter}) {
        choice->setCheckable(true);
        choices->addAction(choice);
    }
    m_off->setChecked(true);
    m_menu->addMenu(m_sleep.get());
    // Not on any bus: what the interface would answer is read off the exporter.
    m_exporter = std::make_unique<DBusMenuExporter>(QDBusConnection(QStringLiteral("none")),
                                                    QStringLiteral("/Menu"));
    m_exporter->setMenu(m_menu.get());
}

void DBusMenuExporterTest::cleanup()
{
    m_exporter.reset();
    m_menu.reset();
    m_sleep.reset();
}

void DBusMenuExporterTest::submenusCarryTheirItemsAndRadioChoices()
{
    // Parent id 0 is the root and depth -1 asks for every level; the empty list asks for all
    // properties.
    const DBusMenuLayoutItem root = m_exporter->layout(0, -1, {});
    QCOMPARE(root.children.size(), 2);
    const DBusMenuLayoutItem& sleep = root.children.at(1);
    QCOMPARE(sleep.properties.value(QStringLiteral("label")), QVariant("Sleep Timer"));
    QCOMPARE(sleep.properties.value(QStringLiteral("children-display")), QVariant("submenu"));
    QCOMPARE(sleep.children.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVariantMap choice = sleep.children.at(i).properties;
        QCOMPARE(choice.value(QStringLiteral("toggle-type")), QVariant("radio"));
        // Off was checked in init(), so the first radio item reports state 1 and the second 0.
        QCOMPARE(choice.value(QStringLiteral("toggle-state")), QVariant(i == 0 ? 1 : 0));
    }
    // A host asking for one level gets the submenu's item without its children, and then asks
    // for the submenu by its id.
    QVERIFY(m_exporter->layout(0, 1, {}).children.at(1).children.isEmpty());
    QCOMPARE(m_exporter->layout(sleep.id, 1, {}).children.size(), 2);
}

void DBusMenuExporterTest::aSubmenusChangesAreAnnouncedAndItsItemsClicked()
{
    const DBusMenuLayoutItem root = m_exporter->layout(0, -1, {});
    const int sleepId = root.children.at(1).id;
    const int quarterId = root.children.at(1).children.at(1).id;
    QSignalSpy updated(m_exporter.get(), &DBusMenuExporter::layoutUpdated);

    // The minutes left, in the submenu's title.
    m_sleep->setTitle(QStringLiteral("Sleep Timer (14 min left)"));
    // The announcement arrives through the event loop, so the spy has to wait for it.
    QVERIFY(updated.wait(1000));
    QCOMPARE(m_exporter->properties(sleepId).value(QStringLiteral("label")),
             QVariant("Sleep Timer (14 min left)"));

    bool opened = false;
    connect(m_sleep.get(), &QMenu::aboutToShow, this, [&] {
        opened = true;
        m_quarter->setText(QStringLiteral("15 minutes!"));
    });
    // The handler renames an item while the submenu opens; in the dbusmenu protocol a true answer
    // tells the host to fetch the layout again.
    QVERIFY(m_exporter->aboutToShow(sleepId));
    QVERIFY(opened);

    QSignalSpy triggered(m_quarter, &QAction::triggered);
    QVERIFY(m_exporter->handleEvent(quarterId, QStringLiteral("clicked")));
    // The click reaches the action only once the event loop runs.
    QVERIFY(triggered.wait(1000));
    QCOMPARE(m_exporter->properties(quarterId).value(QStringLiteral("toggle-state")), QVariant(1));
    // The group's exclusivity unchecks Off, which is read through the submenu's first child id.
    QCOMPARE(m_exporter->properties(m_exporter->layout(sleepId, 1, {}).children.at(0).id)
                 .value(QStringLiteral("toggle-state")),
             QVariant(0));
}

QTEST_MAIN(DBusMenuExporterTest)
#include "DBusMenuExporterTest.moc"
