#pragma once

#include "platform/dbus/DBusMenuTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

// A QMenu on a bus as com.canonical.dbusmenu, for a tray host to draw it: each action is an item
// (its label with the mnemonic, enabled, visible, a check mark or a radio dot, separators,
// submenus), a host's click triggers the action, and a host that opens the menu runs its
// aboutToShow first, so the menu shows what holds now. Every change of the menu's actions is
// announced with LayoutUpdated, and a changed action's properties with ItemsPropertiesUpdated
// too (GNOME's extension reads only those anew). The menu is the caller's; it may go at any time.
class DBusMenuExporter : public QObject, public QDBusContext
{
    Q_OBJECT

  public:
    DBusMenuExporter(const QDBusConnection& bus, const QString& path, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // Whether the menu's object is on the bus.
    bool isRegistered() const { return m_registered; }
    void setMenu(QMenu* menu);

    // What the bus interface answers.
    uint revision() const { return m_revision; }
    // The item and its children to the given depth (-1: all); only the named properties, or all.
    DBusMenuLayoutItem layout(int id, int depth, const QStringList& names) const;
    // The items' properties (all items when none are named); unknown ids are left out.
    DBusMenuItemPropertiesList groupProperties(const QList<int>& ids,
                                               const QStringList& names) const;
    // False for an unknown item.
    bool hasItem(int id) const;
    QVariantMap properties(int id, const QStringList& names = {}) const;
    // A host's event on an item ("clicked", "opened", ...); false for an unknown item.
    bool handleEvent(int id, const QString& eventId);
    // A host is about to show the item's submenu: true when that changed the menu.
    bool aboutToShow(int id);

  signals:
    // The host opened the root menu.
    void menuOpened();
    // The host clicked an enabled item; its action is triggered right after this.
    void itemClicked();
    void layoutUpdated(uint revision, int parent);
    // The properties of the items whose actions changed, all of them.
    void itemsChanged(const DBusMenuItemPropertiesList& items);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMenu* menuOf(int id) const;
    int idOf(QAction* action) const;
    void watch(QMenu* menu);
    void changed(QAction* action = nullptr);

    QDBusConnection m_bus;
    QString m_path;
    bool m_registered = false;
    QPointer<QMenu> m_menu;
    uint m_revision = 1;
    bool m_announcing = false;
    QList<QPointer<QAction>> m_changedActions;
    mutable QHash<QAction*, int> m_ids;
    mutable QHash<int, QPointer<QAction>> m_actions;
    mutable int m_nextId = 1;
};
