#include "platform/dbus/DBusNotificationCenter.h"

#include "config/Logging.h"
#include "platform/dbus/NotificationText.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DBusNotificationCenter::DBusNotificationCenter(QObject* parent)
    : DBusNotificationCenter(QDBusConnection::sessionBus(), parent)
{
}

DBusNotificationCenter::DBusNotificationCenter(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Another server may read the body differently: ask again once the owner changes.
    m_serverWatcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_serverWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { m_bodyMarkup.reset(); });
}

void DBusNotificationCenter::deliver(const QString& title, const QString& subtitle)
{
    if (!m_bus.isConnected())
        return;
    if (m_bodyMarkup) {
        send(title, subtitle, *m_bodyMarkup);
        return;
    }
    m_waiting.append({title, subtitle});
    askCapabilities();
}

void DBusNotificationCenter::askCapabilities()
{
    if (m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    const auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                m_askingCapabilities = false;
                const QDBusPendingReply<QStringList> reply = *finished;
                // Without an answer the body goes as written, and the next notification asks
                // again (a server may have started since).
                const bool bodyMarkup =
                    !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
                if (!reply.isError())
                    m_bodyMarkup = bodyMarkup;
                const auto waiting = std::exchange(m_waiting, {});
                for (const auto& [title, subtitle] : waiting)
                    send(title, subtitle, bodyMarkup);
            });
}

void DBusNotificationCenter::send(const QString& title, const QString& subtitle, bool bodyMarkup)
{
    auto call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call.setArguments(notifyArguments(title, subtitle, bodyMarkup));
    // The reply only goes to the log: a missing server is no fault of ours.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError())
                    qCDebug(lcDbus) << "notification refused:" << reply.error().message();
                else
                    qCDebug(lcDbus) << "notification shown, id" << reply.value();
            });
}
