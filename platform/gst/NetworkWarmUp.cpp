#include "platform/gst/NetworkWarmUp.h"

#include <gio/gio.h>
#include <gst/gst.h>

std::thread warmUpNetworkSource()
{
    return std::thread([] {
        // Making the element loads its plugin, which loads the HTTP library.
        if (GstElement* source = gst_element_factory_make("souphttpsrc", nullptr))
            gst_object_unref(gst_object_ref_sink(source));
        // Both are process-wide defaults that the HTTP library asks for on its first connection.
        g_proxy_resolver_get_default();
        if (GTlsDatabase* database =
                g_tls_backend_get_default_database(g_tls_backend_get_default()))
            g_object_unref(database);
    });
}
