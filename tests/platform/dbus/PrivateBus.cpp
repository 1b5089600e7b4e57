/*
 * Runs a dbus-daemon of its own in a temporary directory and gives tests named connections to it,
 * plus blocking calls that keep the event loop running. The constructor writes a config file,
 * starts the daemon and reads the address it prints. If any step fails, the address stays empty,
 * and that is how callers see the failure. The destructor stops the daemon.
 */
#include "PrivateBus.h"

#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// One limit for the daemon's start, its first line of output, its shutdown and each call.
constexpr int kTimeoutMs = 5000;

QString busConfig(const QString& socketDir, const QString& serviceDir)
{
    // The daemon listens on a socket in the temporary directory, and its policy lets any
    // connection own any name and send anywhere.
    return QStringLiteral(
               R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(socketDir, serviceDir);
}

} // namespace

PrivateBus::PrivateBus()
{
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("services"));
    const QString configPath = dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    // Returning here leaves m_address empty, which is the failure callers check.
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(busConfig(m_dir.path(), dir.filePath(QStringLiteral("services"))).toUtf8());
    config.close();

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath,
                    QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!m_daemon.waitForStarted(kTimeoutMs))
        return;
    // Waits until a whole line is buffered or a wait times out; after a timeout, readLine gets a
    // partial line or nothing.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kTimeoutMs)) {
    }
    // With --print-address the daemon writes its address as its first line.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // If the daemon never started, there is nothing to stop.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kTimeoutMs))
        m_daemon.kill();
}

QDBusConnection PrivateBus::connect(const QString& name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

QDBusMessage PrivateBus::call(const QDBusConnection& connection, const QDBusMessage& message)
{
    QDBusPendingCallWatcher watcher(connection.asyncCall(message, kTimeoutMs));
    // A call that has already finished, such as one that failed at once, needs no loop.
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // The timer ends the loop even if finished is never emitted; reply() then gives whatever
        // state the call has reached.
        QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

bool PrivateBus::hasOwner(const QDBusConnection& connection, const QString& name)
{
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << name;
    const QDBusMessage reply = call(connection, message);
    // An error reply or a reply with no argument counts as no owner.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}
