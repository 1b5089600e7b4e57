#include "platform/dbus/SessionInstance.h"

// GIO names a structure's field `signals`, which Qt defines as a keyword; this file declares none.
#undef signals
#include <gio/gio.h>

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
    if (m_claimed) {
        GVariant* reply = g_dbus_connection_call_sync(
            m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ReleaseName", g_variant_new("(s)", m_serviceName.toUtf8().constData()), nullptr,
            G_DBUS_CALL_FLAGS_NONE, kActivateTimeoutMs, nullptr, nullptr);
        if (reply)
            g_variant_unref(reply);
    }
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
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", m_serviceName.toUtf8().constData(), kDoNotQueue),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    guint32 result = 0;
    if (reply) {
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
    }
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
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, m_serviceName.toUtf8().constData(), m_objectPath.toUtf8().constData(),
        kApplicationInterface, "Activate", g_variant_new("(a{sv})", &platformData), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kActivateTimeoutMs, nullptr, nullptr);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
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

// Compiled here rather than with the rest of the library's meta-objects: the launcher links this
// class without pulling in the others, and the libraries they need.
#include "moc_SessionInstance.cpp"
