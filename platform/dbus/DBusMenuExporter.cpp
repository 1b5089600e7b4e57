/*
 * Publishes a QMenu tree over D-Bus in the shape that the adaptor serves. Id 0 is the root menu,
 * and each action gets a stable id the first time a layout walk meets it; two maps make lookups
 * work in both directions. Event filters on the menu and its submenus report added, removed and
 * changed actions. Each report raises the revision, and all changes within one event-loop turn are
 * announced together on the next. Host events come back through handleEvent and aboutToShow, which
 * trigger actions or let the menu refill itself.
 */
#include "platform/dbus/DBusMenuExporter.h"

#include "config/Logging.h"
#include "platform/dbus/DBusMenuAdaptor.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>
#include <utility>

namespace {

// Qt marks a mnemonic with '&' ("&&" for an ampersand); the menu's hosts with '_' ("__").
QString dbusMenuLabel(const QString& text)
{
    // Example: "Save && &Quit_now" becomes "Save & _Quit__now", and a lone '&' at the end turns
    // into '_'.
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                label += u'&';
                ++i;
            } else {
                label += u'_';
            }
        } else if (c == u'_') {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label;
}

QVariantMap actionProperties(const QAction* action)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("visible"), action->isVisible());
    // A separator carries only visible and its type; label, enabled state and the rest are left
    // out.
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("label"), dbusMenuLabel(action->text()));
    properties.insert(QStringLiteral("enabled"), action->isEnabled());
    if (action->isCheckable()) {
        // Checkable actions in an exclusive group show as radio items, and any other checkable
        // action as a checkmark; toggle-state is 1 when checked, 0 otherwise.
        const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
        properties.insert(QStringLiteral("toggle-type"),
                          radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
    }
    if (action->menu())
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    // Only a themed icon name is sent; an icon without a name gives no icon property.
    if (!action->icon().name().isEmpty())
        properties.insert(QStringLiteral("icon-name"), action->icon().name());
    return properties;
}

QVariantMap only(const QVariantMap& properties, const QStringList& names)
{
    // An empty name list returns every property; requested names the item lacks are left out
    // rather than filled in.
    if (names.isEmpty())
        return properties;
    QVariantMap chosen;
    for (const QString& name : names) {
        if (properties.contains(name))
            chosen.insert(name, properties.value(name));
    }
    return chosen;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(const QDBusConnection& bus, const QString& path, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_path(path)
{
    // Types are registered before the object goes on the bus, so the first call can already
    // marshal them.
    registerDBusMenuTypes();
    // The adaptor is parented to this object, which is how registerObject comes to export its
    // interface.
    new DBusMenuAdaptor(this);
    // Remembered so that the destructor unregisters only a path this object actually took.
    m_registered = m_bus.isConnected() && m_bus.registerObject(m_path, this);
    if (!m_registered)
        qCWarning(lcTray) << "could not put the tray menu on the bus at" << m_path;
}

DBusMenuExporter::~DBusMenuExporter()
{
    if (m_registered)
        m_bus.unregisterObject(m_path);
}

void DBusMenuExporter::setMenu(QMenu* menu)
{
    // Stops watching the previous root menu before watching the new one and its submenus.
    if (m_menu)
        m_menu->removeEventFilter(this);
    m_menu = menu;
    if (menu)
        watch(menu);
    // A new menu, or no menu, is a layout change that hosts have to fetch.
    changed();
}

void DBusMenuExporter::watch(QMenu* menu)
{
    // A menu tells of each action added to it, taken from it or changed.
    menu->installEventFilter(this);
    // Recurses so every submenu present now is watched; submenus added later are caught through
    // ActionAdded.
    for (QAction* action : menu->actions()) {
        if (action->menu())
            watch(action->menu());
    }
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
        if (auto* submenu = static_cast<QActionEvent*>(event)->action()->menu())
            watch(submenu);
        changed();
        break;
    case QEvent::ActionRemoved:
        changed();
        break;
    case QEvent::ActionChanged:
        changed(static_cast<QActionEvent*>(event)->action());
        break;
    default:
        break;
    }
    // Never swallows the event, so the menus still handle it themselves.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::changed(QAction* action)
{
    ++m_revision;
    // Only actions that already have an id are queued, since hosts know no others, and each is
    // queued at most once per announcement.
    if (action && m_ids.contains(action) && !m_changedActions.contains(action))
        m_changedActions.append(action);
    // A burst of changes (a refresh touching every item) is announced once.
    if (std::exchange(m_announcing, true))
        return;
    // Runs on the next event-loop turn, after the burst is over; because it is bound to this
    // object, it is dropped if the exporter is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_announcing = false;
        DBusMenuItemPropertiesList items;
        for (const QPointer<QAction>& changedAction : std::exchange(m_changedActions, {})) {
            // Skips actions deleted after they were queued.
            if (changedAction)
                items.append({m_ids.value(changedAction), actionProperties(changedAction)});
        }
        if (!items.isEmpty())
            emit itemsChanged(items);
        // Sent for every burst, including bursts that changed only properties, and always names
        // the root as the changed parent.
        emit layoutUpdated(m_revision, 0);
    });
}

// Assigns ids on first sight and never reuses them, so an id keeps meaning the same action;
// although the method is const, it records into both maps.
int DBusMenuExporter::idOf(QAction* action) const
{
    auto found = m_ids.constFind(action);
    if (found != m_ids.constEnd())
        return *found;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    return id;
}

QMenu* DBusMenuExporter::menuOf(int id) const
{
    if (id == 0)
        return m_menu;
    const QAction* action = m_actions.value(id);
    return action ? action->menu() : nullptr;
}

bool DBusMenuExporter::hasItem(int id) const
{
    // An id never handed out, or one whose action was deleted, finds a null pointer and counts as
    // absent; the root exists only while a menu is set.
    return id == 0 ? !m_menu.isNull() : !m_actions.value(id).isNull();
}

QVariantMap DBusMenuExporter::properties(int id, const QStringList& names) const
{
    if (id == 0)
        return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
    const QAction* action = m_actions.value(id);
    return action ? only(actionProperties(action), names) : QVariantMap();
}

DBusMenuLayoutItem DBusMenuExporter::layout(int id, int depth, const QStringList& names) const
{
    DBusMenuLayoutItem item{id, properties(id, names), {}};
    const QMenu* menu = menuOf(id);
    // Depth 0 returns the item alone. A negative depth stays negative and so walks the whole tree,
    // while depth 1 gives children without grandchildren.
    if (!menu || depth == 0)
        return item;
    // Children are given their ids here, which is how hosts first learn them.
    for (QAction* action : menu->actions())
        item.children.append(layout(idOf(action), depth < 0 ? depth : depth - 1, names));
    return item;
}

DBusMenuItemPropertiesList DBusMenuExporter::groupProperties(const QList<int>& ids,
                                                             const QStringList& names) const
{
    QList<int> chosen = ids;
    // An empty list asks for every item that has an id so far; the root, 0, is not among them.
    if (chosen.isEmpty())
        chosen = m_actions.keys();
    DBusMenuItemPropertiesList list;
    for (int id : chosen) {
        // Unknown or deleted ids are left out without an error.
        if (hasItem(id))
            list.append({id, properties(id, names)});
    }
    return list;
}

bool DBusMenuExporter::handleEvent(int id, const QString& eventId)
{
    qCDebug(lcTray) << "menu event" << eventId << "on item" << id;
    if (!hasItem(id))
        return false;
    // Event names not handled here still count as handled for a known item, and the method returns
    // true.
    if (eventId == QLatin1String("opened") && id == 0) {
        emit menuOpened();
    } else if (eventId == QLatin1String("clicked") && id != 0) {
        // After the reply: what the action does may take a while, or end the application.
        QAction* action = m_actions.value(id);
        // A click on a disabled action is dropped, yet still reported as handled.
        if (action->isEnabled()) {
            // Queued with the action as context, so nothing fires if the action is deleted before
            // then.
            QTimer::singleShot(0, action, &QAction::trigger);
            emit itemClicked();
        }
    }
    return true;
}

bool DBusMenuExporter::aboutToShow(int id)
{
    qCDebug(lcTray) << "menu about to show item" << id;
    // The root emits menuOpened here as well as for an opened event.
    if (id == 0)
        emit menuOpened();
    QMenu* menu = menuOf(id);
    if (!menu)
        return false;
    const uint before = m_revision;
    // Slots on the menu's aboutToShow may rebuild it. Their changes reach changed() through the
    // event filter and move the revision, and that movement is the answer.
    emit menu->aboutToShow();
    return m_revision != before;
}
