#include "platform/dbus/DBusNotificationCenter.h"

DBusNotificationCenter::DBusNotificationCenter(QObject* parent)
    : DBusNotificationCenter(QDBusConnection::sessionBus(), parent)
{
}

DBusNotificationCenter::DBusNotificationCenter(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

void DBusNotificationCenter::deliver(const QString& title, const QString& subtitle)
{
    send(title, subtitle);
}

void DBusNotificationCenter::askCapabilities() {}
void DBusNotificationCenter::send(const QString&, const QString&) {}
