/*
 * Declares the QtDBus adaptor that publishes a menu held by DBusMenuExporter under the
 * com.canonical.dbusmenu interface. The class info carries the interface's introspection XML. Its
 * method and signal signatures have to agree with the slots and signals below, because QtDBus
 * dispatches calls to those slots. The four read-only properties are constants or are worked out
 * when read, and every method slot forwards to the exporter.
 */
#pragma once

#include "platform/dbus/DBusMenuTypes.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

// Only a pointer is held, so a forward declaration is enough here.
class DBusMenuExporter;

// com.canonical.dbusmenu, version 3, over an exporter. A call about an item the menu does not have
// is answered with the interface's UnknownId error.
class DBusMenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"com.canonical.dbusmenu\">"
                "<property name=\"Version\" type=\"u\" access=\"read\"/>"
                "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
                "<method name=\"GetLayout\">"
                "<arg type=\"i\" name=\"parentId\" direction=\"in\"/>"
                "<arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/>"
                "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
                "<arg type=\"u\" name=\"revision\" direction=\"out\"/>"
                "<arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/>"
                "</method>"
                "<method name=\"GetGroupProperties\">"
                "<arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
                "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
                "<arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/>"
                "</method>"
                "<method name=\"GetProperty\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"s\" name=\"name\" direction=\"in\"/>"
                "<arg type=\"v\" name=\"value\" direction=\"out\"/>"
                "</method>"
                "<method name=\"Event\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"s\" name=\"eventId\" direction=\"in\"/>"
                "<arg type=\"v\" name=\"data\" direction=\"in\"/>"
                "<arg type=\"u\" name=\"timestamp\" direction=\"in\"/>"
                "</method>"
                "<method name=\"EventGroup\">"
                "<arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>"
                "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>"
                "</method>"
                "<method name=\"AboutToShow\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"b\" name=\"needUpdate\" direction=\"out\"/>"
                "</method>"
                "<method name=\"AboutToShowGroup\">"
                "<arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
                "<arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/>"
                "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>"
                "</method>"
                "<signal name=\"ItemsPropertiesUpdated\">"
                "<arg type=\"a(ia{sv})\" name=\"updatedProps\"/>"
                "<arg type=\"a(ias)\" name=\"removedProps\"/>"
                "</signal>"
                "<signal name=\"LayoutUpdated\">"
                "<arg type=\"u\" name=\"revision\"/>"
                "<arg type=\"i\" name=\"parent\"/>"
                "</signal>"
                "</interface>")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

  public:
    // The exporter becomes the parent and owner, and its change signals are relayed from then on.
    explicit DBusMenuAdaptor(DBusMenuExporter* exporter);

    // Version 3 of the interface, the one the introspection above describes.
    uint version() const { return 3; }
    QString textDirection() const;
    // Always "normal": the adaptor never asks the host for attention.
    QString status() const { return QStringLiteral("normal"); }
    // No extra icon search paths are offered.
    QStringList iconThemePath() const { return {}; }

  public slots:
    // QtDBus sends the return value as the first out argument (revision) and the reference
    // parameter as the second (layout), in the order the introspection lists.
    uint GetLayout(int parentId,
                   int recursionDepth,
                   const QStringList& propertyNames,
                   DBusMenuLayoutItem& layout);
    DBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                  const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const DBusMenuEventList& events);
    bool AboutToShow(int id);
    // The return value becomes updatesNeeded and the reference becomes idErrors, matching the two
    // out arguments in order.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

  signals:
    // Emitted only with an empty removedProps list.
    void ItemsPropertiesUpdated(const DBusMenuItemPropertiesList& updatedProps,
                                const DBusMenuItemKeysList& removedProps);
    // parent names the item whose subtree changed; the exporter always passes 0, the root.
    void LayoutUpdated(uint revision, int parent);

  private:
    // Sends the UnknownId error as the reply to the call being handled.
    void unknownId(int id);

    // Not owned: the exporter is the parent, so it outlives the adaptor.
    DBusMenuExporter* m_exporter;
};
