#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

class QDBusServiceWatcher;

// Notifications through org.freedesktop.Notifications on the session bus (or the given bus).
// Every call is asynchronous; without a notification service nothing happens.
class DBusNotificationCenter : public QObject, public NotificationCenter
{
    Q_OBJECT

  public:
    explicit DBusNotificationCenter(QObject* parent = nullptr);
    DBusNotificationCenter(const QDBusConnection& bus, QObject* parent);

    void deliver(const QString& title, const QString& subtitle) override;

  private:
    void askCapabilities();
    void send(const QString& title, const QString& subtitle, bool bodyMarkup);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_serverWatcher = nullptr;
    // Whether the server reads the body as markup, once it has said so.
    std::optional<bool> m_bodyMarkup;
    bool m_askingCapabilities = false;
    // Notifications that wait for the server's capabilities.
    QList<std::pair<QString, QString>> m_waiting;
};
