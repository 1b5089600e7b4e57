#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

// Watches a bus for the desktop services that take the media keys themselves and hand them to
// players over MPRIS (settings daemons, global shortcut services). While one of them has an owner
// nobody else should grab the keys. From start() until stop(), every question and change comes
// out as one of the two signals.
class MediaKeyRouterWatch : public QObject
{
    Q_OBJECT

  public:
    explicit MediaKeyRouterWatch(const QDBusConnection& bus, QObject* parent = nullptr);
    ~MediaKeyRouterWatch() override;

    // Asks the bus at once whether a router is there, and watches for routers coming and going.
    // Without a bus nothing can route the keys: noRouter() is emitted before this returns.
    void start();
    void stop();

  signals:
    // A router appeared, or the bus's names include one.
    void routerPresent();
    // The bus's names include no router (asked at start and whenever a router leaves).
    void noRouter();

  private:
    void ask();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_watching = false;
};
