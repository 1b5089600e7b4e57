/*
 * Answers com.canonical.dbusmenu calls by forwarding them to the exporter, and re-emits the
 * exporter's change signals as the interface's bus signals. Calls about a single item check the id
 * first and answer an unknown one with an UnknownId error; the group calls instead list unknown
 * ids in their reply.
 */
#include "platform/dbus/DBusMenuAdaptor.h"

#include "platform/dbus/DBusMenuExporter.h"

#include <QGuiApplication>

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter* exporter)
    : QDBusAbstractAdaptor(exporter)
    , m_exporter(exporter)
{
    connect(exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    // itemsChanged carries only updated properties, so ItemsPropertiesUpdated always goes out with
    // an empty removal list.
    connect(exporter, &DBusMenuExporter::itemsChanged, this,
            [this](const DBusMenuItemPropertiesList& items) {
                emit ItemsPropertiesUpdated(items, {});
            });
}

QString DBusMenuAdaptor::textDirection() const
{
    // Read at each query, so it follows the application's layout direction as it is at that
    // moment.
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

uint DBusMenuAdaptor::GetLayout(int parentId,
                                int recursionDepth,
                                const QStringList& propertyNames,
                                DBusMenuLayoutItem& layout)
{
    // For an unknown id the error reply is sent in place of this return value.
    if (!m_exporter->hasItem(parentId))
        unknownId(parentId);
    else
        layout = m_exporter->layout(parentId, recursionDepth, propertyNames);
    return m_exporter->revision();
}

DBusMenuItemPropertiesList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                               const QStringList& propertyNames)
{
    // No id check here: the exporter skips unknown ids itself, and an empty list stands for every
    // item.
    return m_exporter->groupProperties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name)
{
    if (!m_exporter->hasItem(id)) {
        unknownId(id);
        return {};
    }
    // A property the item does not have is its default, which hosts know; an empty string says
    // as much for any of them.
    return QDBusVariant(m_exporter->properties(id, {name}).value(name, QString()));
}

// The event's data and timestamp are not used.
void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (!m_exporter->handleEvent(id, eventId))
        unknownId(id);
}

// Unknown ids are returned rather than raised as an error, and the other events in the group are
// still handled.
QList<int> DBusMenuAdaptor::EventGroup(const DBusMenuEventList& events)
{
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (!m_exporter->handleEvent(event.id, event.eventId))
            idErrors.append(event.id);
    }
    return idErrors;
}

bool DBusMenuAdaptor::AboutToShow(int id)
{
    if (!m_exporter->hasItem(id)) {
        unknownId(id);
        return false;
    }
    // True when showing the item changed the menu, which tells the host to fetch the layout again.
    return m_exporter->aboutToShow(id);
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updatesNeeded;
    for (int id : ids) {
        // Each id lands in at most one list: unknown ones in idErrors, and known ones whose
        // showing changed the menu in updatesNeeded.
        if (!m_exporter->hasItem(id))
            idErrors.append(id);
        else if (m_exporter->aboutToShow(id))
            updatesNeeded.append(id);
    }
    return updatesNeeded;
}

void DBusMenuAdaptor::unknownId(int id)
{
    // QtDBus keeps the call's context with the adaptor's object.
    m_exporter->sendErrorReply(QStringLiteral("com.canonical.dbusmenu.Error.UnknownId"),
                               QStringLiteral("The menu has no item %1").arg(id));
}
