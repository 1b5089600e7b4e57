#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

// Whether a StatusNotifierItem host is there on the session bus, and when one arrives: a watcher
// service that says a host has registered with it, at start or later (a panel that starts after
// us, or a watcher that restarts).
class StatusNotifierHostWatch : public QObject
{
    Q_OBJECT

  public:
    explicit StatusNotifierHostWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks the watcher, if there is one: hostAppeared() follows when a host is registered, and
    // noHost() when there is no watcher or it has no host.
    void check();

  signals:
    void hostAppeared();
    void noHost();

  private slots:
    // Named, because QtDBus delivers bus signals to slots by name only.
    void hostRegistered();

  private:
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
};
