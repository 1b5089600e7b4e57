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
// A server answers Notify at once; one that does not within this time gives no id, and the next
// notification then stands on its own.
constexpr int kNotifyTimeoutMs = 2000;
// The withdrawal at the end waits this long at most, so quitting never hangs on the server.
constexpr int kWithdrawTimeoutMs = 500;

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
    // Another server may read the body differently, and knows nothing of the old one's ids.
    m_serverWatcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_serverWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_bodyMarkup.reset();
        m_lastId = 0;
        ++m_server;
    });
}

void DBusNotificationCenter::deliver(const QString& title, const QString& subtitle)
{
    if (!m_bus.isConnected())
        return;
    m_pending.append({title, subtitle, std::nullopt});
    sendNext();
}

void DBusNotificationCenter::sendNext()
{
    // One call at a time: the next notification needs the id the server gives this one.
    if (m_askingCapabilities || m_notifying || m_pending.isEmpty())
        return;
    const std::optional<bool> bodyMarkup =
        m_pending.first().bodyMarkup ? m_pending.first().bodyMarkup : m_bodyMarkup;
    if (!bodyMarkup) {
        askCapabilities();
        return;
    }
    notify(m_pending.takeFirst(), *bodyMarkup);
}

void DBusNotificationCenter::askCapabilities()
{
    m_askingCapabilities = true;
    const auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                m_askingCapabilities = false;
                const QDBusPendingReply<QStringList> reply = *finished;
                // Without an answer the notifications waiting now go with the body as written,
                // and the next one asks again (a server may have started since).
                const bool bodyMarkup =
                    !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
                if (!reply.isError())
                    m_bodyMarkup = bodyMarkup;
                for (Pending& waiting : m_pending) {
                    if (!waiting.bodyMarkup)
                        waiting.bodyMarkup = bodyMarkup;
                }
                sendNext();
            });
}

void DBusNotificationCenter::notify(const Pending& notification, bool bodyMarkup)
{
    auto call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call.setArguments(
        notifyArguments(notification.title, notification.subtitle, bodyMarkup, m_lastId));
    const QDBusPendingCall pending = m_bus.asyncCall(call, kNotifyTimeoutMs);
    m_notifying = pending;
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    const int server = m_server;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, server](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // withdraw() may have read this reply already.
                if (!m_notifying)
                    return;
                m_notifying.reset();
                if (server == m_server)
                    takeId(*finished);
                sendNext();
            });
}

void DBusNotificationCenter::takeId(const QDBusPendingCall& reply)
{
    // A missing server is an error reply: the next notification then replaces nothing.
    const QDBusPendingReply<uint> id = reply;
    if (id.isError()) {
        qCDebug(lcDbus) << "notification refused:" << id.error().message();
        return;
    }
    m_lastId = id.value();
    qCDebug(lcDbus) << "notification shown, id" << m_lastId;
}

void DBusNotificationCenter::withdraw()
{
    m_pending.clear();
    if (m_notifying) {
        // Bounded by the call's own time-out.
        m_notifying->waitForFinished();
        takeId(*m_notifying);
        m_notifying.reset();
    }
    if (m_lastId == 0 || !m_bus.isConnected())
        return;
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                               QStringLiteral("CloseNotification"));
    call << m_lastId;
    m_lastId = 0;
    // Blocking, so that the request is on the bus before the process ends.
    m_bus.call(call, QDBus::Block, kWithdrawTimeoutMs);
}
