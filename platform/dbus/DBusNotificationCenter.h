#pragma once

#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QDBusServiceWatcher;

// Notifications through org.freedesktop.Notifications on the session bus (or the given bus).
// Each notification replaces the one before it, so the desktop shows one of ours at a time: they
// go out one after another, each naming the id the server gave the last. Every call but the
// withdrawal at the end is asynchronous; without a notification service nothing happens.
class DBusNotificationCenter : public QObject, public NotificationCenter
{
    Q_OBJECT

  public:
    explicit DBusNotificationCenter(QObject* parent = nullptr);
    DBusNotificationCenter(const QDBusConnection& bus, QObject* parent);

    void deliver(const QString& title, const QString& subtitle) override;
    // Takes our notification off the desktop, for the end of the process: waits (briefly) until
    // the server has its id and the request, and drops notifications not yet sent.
    void withdraw();

  private:
    struct Pending
    {
        QString title;
        QString subtitle;
        // Decided for this one when the server's capabilities could not be had.
        std::optional<bool> bodyMarkup;
    };

    void sendNext();
    void askCapabilities();
    void notify(const Pending& notification, bool bodyMarkup);
    void takeId(const QDBusPendingCall& reply);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_serverWatcher = nullptr;
    // Whether the server reads the body as markup, once it has said so.
    std::optional<bool> m_bodyMarkup;
    bool m_askingCapabilities = false;
    // Notifications not sent yet, oldest first.
    QList<Pending> m_pending;
    // The Notify call whose reply (the id) has not been read yet; none when not pending.
    std::optional<QDBusPendingCall> m_notifying;
    // The id of our notification on the current server; 0 while it has none.
    uint m_lastId = 0;
    // Counts the server's owners, so that a reply from one that has gone is not taken.
    int m_server = 0;
};
