#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon with no services to activate, ended with the
// fixture. Connections to it are named so that several can coexist in one process.
class PrivateBus
{
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start.
    QString address() const { return m_address; }
    QDBusConnection connect(const QString& name) const;

    // Calls without blocking the event loop, so that objects of this process can answer.
    static QDBusMessage call(const QDBusConnection& connection, const QDBusMessage& message);
    // Whether the name has an owner on the bus.
    static bool hasOwner(const QDBusConnection& connection, const QString& name);

  private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
