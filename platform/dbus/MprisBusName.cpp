/*
 * Claims the player's MPRIS name asynchronously. RequestName for the plain name is queued, so the
 * bus either grants it or puts us in line; once in line, the instance name is requested without
 * queueing. The bus interface's serviceRegistered, connected in the constructor, reports names
 * this connection comes to own. acquired() records such a name in m_held and drops the instance
 * name once the plain one arrives. release() gives back both names, and m_claimed turns away every
 * answer that comes after it.
 */
#include "platform/dbus/MprisBusName.h"

#include "config/Logging.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// RequestName's flags and the bus's answers to it.
constexpr uint kQueue = 0;
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kInQueue = 2;

QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
}

} // namespace

MprisBusName::MprisBusName(const QDBusConnection& bus, QString name, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_name(std::move(name))
    , m_instanceName(mprisInstanceName(m_name, QCoreApplication::applicationPid()))
{
    // Only on a live bus; serviceRegistered also reports a queued plain name when the bus later
    // hands it over.
    if (m_bus.isConnected())
        connect(m_bus.interface(), &QDBusConnectionInterface::serviceRegistered, this,
                &MprisBusName::acquired);
}

MprisBusName::~MprisBusName()
{
    release();
}

void MprisBusName::claim()
{
    if (m_claimed || !m_bus.isConnected())
        return;
    m_claimed = true;
    // Queued behind a holder, so that the bus hands the name over when it leaves.
    requestName(m_name, kQueue, [this](uint result) {
        // 0 here means an error reply turned into 0 by requestName(), not an answer from the bus.
        if (result == 0)
            qCWarning(lcDbus) << "MPRIS name not requested:" << m_name;
        else if (m_claimed)
            plainNameAnswered(result);
    });
    qCDebug(lcDbus) << "MPRIS name requested:" << m_name;
}

void MprisBusName::release()
{
    if (!m_claimed)
        return;
    m_claimed = false;
    if (!m_bus.isConnected())
        return;
    // Also leaves the queue for the plain name.
    releaseName(m_name);
    releaseName(m_instanceName);
    // Cleared without waiting, since both release calls go out asynchronously.
    m_held.clear();
}

void MprisBusName::plainNameAnswered(uint result)
{
    // acquired() may also run from serviceRegistered for the same name; its m_held check makes the
    // second call return early.
    if (result == kPrimaryOwner)
        acquired(m_name);
    else if (result == kInQueue)
        takeInstanceName();
}

void MprisBusName::takeInstanceName()
{
    qCDebug(lcDbus) << m_name << "is taken: the player is" << m_instanceName << "meanwhile";
    requestName(m_instanceName, kDoNotQueue, [this](uint result) {
        if (result != kPrimaryOwner)
            qCWarning(lcDbus) << "MPRIS instance name not owned:" << m_instanceName;
    });
}

void MprisBusName::acquired(const QString& name)
{
    // Once the plain name is held it stays; an instance name reported after it is ignored, and so
    // are names other than these two.
    if (!m_claimed || (name != m_name && name != m_instanceName) || m_held == m_name)
        return;
    m_held = name;
    qCDebug(lcDbus) << "MPRIS name owned:" << name;
    // One player, one name: clients would list it twice.
    if (name == m_name)
        releaseName(m_instanceName);
}

void MprisBusName::requestName(const QString& name,
                               uint flags,
                               const std::function<void(uint)>& answered)
{
    auto request = busCall(QStringLiteral("RequestName"));
    request << name << flags;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answered](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                // Error replies become 0, which no RequestName reply uses, so callers can tell a
                // failure by that value.
                answered(reply.isError() ? 0 : reply.value());
            });
}

void MprisBusName::releaseName(const QString& name)
{
    auto release = busCall(QStringLiteral("ReleaseName"));
    release << name;
    // The reply is never read, so a failed release goes unnoticed.
    m_bus.asyncCall(release);
}

QString mprisInstanceName(const QString& name, qint64 pid)
{
    // For example, a name N and pid 1234 give "N.instance1234".
    return QStringLiteral("%1.instance%2").arg(name).arg(pid);
}
