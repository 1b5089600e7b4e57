/*
 * Tells whether a tray host is registered: check() reads the watcher's
 * IsStatusNotifierHostRegistered property asynchronously, the service watcher runs check() again
 * whenever the watcher service registers, and the watcher's StatusNotifierHostRegistered signal
 * reports a host that arrives later. The same host can therefore bring hostAppeared() more than
 * once.
 */
#include "platform/dbus/StatusNotifierHostWatch.h"

#include "config/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

StatusNotifierHostWatch::StatusNotifierHostWatch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_watcher(new QDBusServiceWatcher(
          kWatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierHostWatch::check);
    // Subscribing needs a live connection; without one, check() reports no host at once.
    if (m_bus.isConnected())
        m_bus.connect(kWatcherService, kWatcherPath, kWatcherInterface,
                      QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
}

void StatusNotifierHostWatch::check()
{
    if (!m_bus.isConnected()) {
        emit noHost();
        return;
    }
    auto get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("Get"));
    get << kWatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    // The pending watcher is parented to this and deletes itself once its reply is handled, so
    // each check leaves nothing behind.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                // No watcher yet (or a broken one): its arrival brings the next check.
                if (!reply.isError() && reply.value().variant().toBool()) {
                    qCDebug(lcTray) << "StatusNotifierItem host present";
                    emit hostAppeared();
                } else {
                    emit noHost();
                }
            });
}

void StatusNotifierHostWatch::hostRegistered()
{
    qCDebug(lcTray) << "StatusNotifierItem host registered";
    emit hostAppeared();
}
