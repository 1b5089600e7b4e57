#include "platform/dbus/SessionInstance.h"

// GIO names a structure's field `signals`, which Qt defines as a keyword; this file declares none.
#undef signals
#include <gio/gio.h>
#include <memory>

namespace {

constexpr char kApplicationInterface[] = "org.freedesktop.Application";
// A running instance answers at once; one that hangs must not hold the new launch for long.
constexpr int kActivateTimeoutMs = 5000;
// The bus's own answers to RequestName.
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;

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
    unregisterObject();
    if (m_claimed)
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
    m_registration =
        g_dbus_connection_register_object(m_bus, m_objectPath.toUtf8().constData(),
                                          applicationInterface(), &kVTable, this, nullptr, nullptr);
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

bool SessionInstance::activateRunning()
{
    if (!m_bus)
        return false;
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE_VARDICT);
    return call(m_bus, m_serviceName, m_objectPath, kApplicationInterface, "Activate",
                g_variant_new("(a{sv})", &platformData), nullptr, kActivateTimeoutMs) != nullptr;
}

void SessionInstance::activate()
{
    emit activationRequested();
}

void SessionInstance::unregisterObject()
{
    if (m_registration != 0)
        g_dbus_connection_unregister_object(m_bus, m_registration);
    m_registration = 0;
}
