/*
 * Watches the router names with a service watcher and asks the bus daemon for its list of names,
 * turning each answer into routerPresent() or noRouter(). A router's registration is reported at
 * once. When a router leaves, ListNames is asked again, because another router may remain.
 * m_watching gates every path, so stop() silences both the watcher, which it deletes, and any
 * replies still in flight.
 */
#include "platform/dbus/MediaKeyRouterWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <algorithm>

namespace {

// A function-local static, so the list is built once on first use; an owner of any one of these
// names counts as a router.
const QStringList& mediaKeyRouters()
{
    static const QStringList names{
        QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"),
        QStringLiteral("org.gnome.SettingsDaemon"),
        QStringLiteral("org.mate.SettingsDaemon"),
        QStringLiteral("org.kde.kglobalaccel"),
    };
    return names;
}

} // namespace

MediaKeyRouterWatch::MediaKeyRouterWatch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

MediaKeyRouterWatch::~MediaKeyRouterWatch() = default;

void MediaKeyRouterWatch::start()
{
    if (m_watching)
        return;
    m_watching = true;
    if (m_bus.isConnected()) {
        // Created only with a connected bus; without one, ask() below reports noRouter() at once.
        m_watcher = new QDBusServiceWatcher(this);
        m_watcher->setConnection(m_bus);
        m_watcher->setWatchedServices(mediaKeyRouters());
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
                &MediaKeyRouterWatch::routerPresent);
        // Another router may still be there: only the bus can tell.
        connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                &MediaKeyRouterWatch::ask);
    }
    // Asked even when there is no watcher, so that every start ends in one of the two signals.
    ask();
}

void MediaKeyRouterWatch::stop()
{
    if (!m_watching)
        return;
    m_watching = false;
    // Deleting the watcher ends its signals; ListNames replies still pending are dropped by the
    // m_watching check instead.
    delete m_watcher;
    m_watcher = nullptr;
}

void MediaKeyRouterWatch::ask()
{
    if (!m_watching)
        return;
    if (!m_bus.isConnected()) {
        emit noRouter();
        return;
    }
    const QString bus = QStringLiteral("org.freedesktop.DBus");
    const auto listNames = QDBusMessage::createMethodCall(
        bus, QStringLiteral("/org/freedesktop/DBus"), bus, QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(listNames), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                // An answer to a question asked before stop() is no longer wanted.
                if (!m_watching || reply.isError())
                    return;
                const QStringList names = reply.value();
                // True when any router name is among the bus's current names; for example, an
                // owned org.kde.kglobalaccel alone gives routerPresent(). An error reply emits
                // neither signal.
                const bool routed =
                    std::any_of(mediaKeyRouters().begin(), mediaKeyRouters().end(),
                                [&names](const QString& router) { return names.contains(router); });
                if (routed)
                    emit routerPresent();
                else
                    emit noRouter();
            });
}
