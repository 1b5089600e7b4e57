#include "platform/dbus/SessionInstance.h"

// GIO names a structure's field `signals`, which Qt defines as a keyword; this file declares none.
#undef signals
#include <QFileInfo>
#include <gio/gio.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr char kApplicationInterface[] = "org.freedesktop.Application";
// A running instance answers at once; one that hangs must not hold the new launch for long.
constexpr int kActivateTimeoutMs = 1000;
// RequestName's flags and the bus's answers to it.
constexpr guint32 kQueue = 0;
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
// What the kernel adds to a process's executable once the file has been replaced or removed.
constexpr char kDeletedSuffix[] = " (deleted)";

// org.freedesktop.Application as far as a tray player has it: no files to open, no actions.
// GIO answers any other call to the object itself, as unknown.
constexpr char kIntrospection[] = R"(<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>
  </interface>
</node>)";

GDBusInterfaceInfo* applicationInterface()
{
    // Parsed once and kept for the life of the process.
    static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return node->interfaces[0];
}

void onMethodCall(GDBusConnection* /*bus*/,
                  const gchar* /*sender*/,
                  const gchar* /*path*/,
                  const gchar* /*interface*/,
                  const gchar* /*method*/,
                  GVariant* /*parameters*/,
                  GDBusMethodInvocation* invocation,
                  gpointer instance)
{
    static_cast<SessionInstance*>(instance)->activate();
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

constexpr GDBusInterfaceVTable kVTable{&onMethodCall, nullptr, nullptr, {}};

// The bus's NameAcquired for the name this instance waited for.
void onNameAcquired(GDBusConnection* /*bus*/,
                    const gchar* /*sender*/,
                    const gchar* /*path*/,
                    const gchar* /*interface*/,
                    const gchar* /*signal*/,
                    GVariant* /*parameters*/,
                    gpointer claimed)
{
    *static_cast<bool*>(claimed) = true;
}

QString executableOf(quint32 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

struct VariantUnref
{
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The reply to a method call, or none when the call failed or had no answer within `timeoutMs`
// (-1: the bus's default).
VariantPtr call(GDBusConnection* bus,
                const QString& destination,
                const QString& path,
                const char* interface,
                const char* method,
                GVariant* arguments,
                const GVariantType* replyType,
                int timeoutMs)
{
    return VariantPtr(g_dbus_connection_call_sync(
        bus, destination.toUtf8().constData(), path.toUtf8().constData(), interface, method,
        arguments, replyType, G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, nullptr));
}

// A call to the bus itself.
VariantPtr callBus(GDBusConnection* bus,
                   const char* method,
                   GVariant* arguments,
                   const GVariantType* replyType,
                   int timeoutMs)
{
    return call(bus, QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("/org/freedesktop/DBus"), "org.freedesktop.DBus", method, arguments,
                replyType, timeoutMs);
}

} // namespace

SessionInstance::SessionInstance(QString serviceName, QString objectPath, QObject* parent)
    : QObject(parent)
    , m_serviceName(std::move(serviceName))
    , m_objectPath(std::move(objectPath))
{
}

SessionInstance::~SessionInstance()
{
    if (!m_bus)
        return;
    if (m_acquiredSubscription != 0)
        g_dbus_connection_signal_unsubscribe(m_bus, m_acquiredSubscription);
    unregisterObject();
    // Leaving the queue as well as the name.
    if (m_claimed || m_queued)
        callBus(m_bus, "ReleaseName", g_variant_new("(s)", m_serviceName.toUtf8().constData()),
                nullptr, kActivateTimeoutMs);
    g_object_unref(m_bus);
}

bool SessionInstance::claim()
{
    if (!m_bus) {
        m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!m_bus)
            return true;
        // A bus that goes away ends the session's instance, not the process.
        g_dbus_connection_set_exit_on_close(m_bus, FALSE);
    }
    // The object is in place before the name is: a launch that sees the name can call it.
    registerObject();
    const VariantPtr reply =
        callBus(m_bus, "RequestName",
                g_variant_new("(su)", m_serviceName.toUtf8().constData(), kDoNotQueue),
                G_VARIANT_TYPE("(u)"), -1);
    guint32 result = 0;
    if (reply)
        g_variant_get(reply.get(), "(u)", &result);
    m_claimed = result == kPrimaryOwner;
    if (!m_claimed)
        unregisterObject();
    // A bus that would not answer says nothing of another instance.
    return m_claimed || !reply;
}

bool SessionInstance::activateRunning(QString& whyNot)
{
    if (!m_bus)
        return false;
    quint32 pid = 0;
    if (const std::optional<QString> other = holderOtherThanPalmora(&pid)) {
        whyNot = QStringLiteral("%1 is held by %2 (pid %3), which is not Palmora")
                     .arg(m_serviceName, *other)
                     .arg(pid);
        return false;
    }
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE_VARDICT);
    // A Palmora answers with an empty reply; an error is no Palmora's answer either.
    const bool answered = call(m_bus, m_serviceName, m_objectPath, kApplicationInterface,
                               "Activate", g_variant_new("(a{sv})", &platformData),
                               G_VARIANT_TYPE_UNIT, kActivateTimeoutMs) != nullptr;
    if (!answered) {
        whyNot = QStringLiteral("the Palmora holding %1 (pid %2) did not answer within a second")
                     .arg(m_serviceName)
                     .arg(pid);
    }
    return answered;
}

void SessionInstance::takeNameWhenFree()
{
    if (!m_bus || m_claimed || m_queued)
        return;
    registerObject();
    const QByteArray name = m_serviceName.toUtf8();
    m_acquiredSubscription = g_dbus_connection_signal_subscribe(
        m_bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameAcquired",
        "/org/freedesktop/DBus", name.constData(), G_DBUS_SIGNAL_FLAGS_NONE, &onNameAcquired,
        &m_claimed, nullptr);
    const VariantPtr reply =
        callBus(m_bus, "RequestName", g_variant_new("(su)", name.constData(), kQueue),
                G_VARIANT_TYPE("(u)"), -1);
    guint32 result = 0;
    if (reply)
        g_variant_get(reply.get(), "(u)", &result);
    m_queued = reply != nullptr;
    m_claimed = m_claimed || result == kPrimaryOwner;
}

void SessionInstance::activate()
{
    emit activationRequested();
}

void SessionInstance::registerObject()
{
    if (m_registration == 0)
        m_registration = g_dbus_connection_register_object(m_bus, m_objectPath.toUtf8().constData(),
                                                           applicationInterface(), &kVTable, this,
                                                           nullptr, nullptr);
}

std::optional<QString> SessionInstance::holderOtherThanPalmora(quint32* pid)
{
    const VariantPtr reply = callBus(m_bus, "GetConnectionUnixProcessID",
                                     g_variant_new("(s)", m_serviceName.toUtf8().constData()),
                                     G_VARIANT_TYPE("(u)"), -1);
    if (!reply)
        return std::nullopt;
    g_variant_get(reply.get(), "(u)", pid);
    const QString holder = executableOf(*pid);
    // A process out of sight (another user's, or in a namespace of its own) is asked all the same.
    if (holder.isEmpty() || isSameProgram(holder, executableOf(quint32(getpid()))))
        return std::nullopt;
    return holder;
}

void SessionInstance::unregisterObject()
{
    if (m_registration != 0)
        g_dbus_connection_unregister_object(m_bus, m_registration);
    m_registration = 0;
}

bool isSameProgram(const QString& holderExecutable, const QString& ownExecutable)
{
    const auto fileName = [](QString path) {
        if (path.endsWith(QLatin1String(kDeletedSuffix)))
            path.chop(qsizetype(sizeof kDeletedSuffix) - 1);
        return QFileInfo(path).fileName();
    };
    return fileName(holderExecutable) == fileName(ownExecutable);
}
