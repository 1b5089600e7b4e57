#include "platform/gst/HttpSource.h"

#include <gio/gio.h>
#include <gst/gst.h>

void ownSessionPerRun(GstElement* source)
{
    // A source given a TLS database of its own never takes a shared session nor shares its own.
    // The database is the system's default, the one a session uses anyway; it is loaded once per
    // process (see preloadStreamNetworking), so this costs nothing after the first run.
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(source), "tls-database"))
        return;
    GTlsDatabase* database = g_tls_backend_get_default_database(g_tls_backend_get_default());
    if (!database)
        return;
    g_object_set(source, "tls-database", database, nullptr);
    g_object_unref(database);
}
