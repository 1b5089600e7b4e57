#include "platform/gst/GstPreload.h"

#include <gio/gio.h>
#include <gst/gst.h>

std::jthread preloadGStreamer()
{
    return std::jthread([] {
        gst_init(nullptr, nullptr);
        // The plugins a station's stream goes through, in the order it meets them; one that is
        // missing is left for the player to report when the stream needs it.
        for (const char* name :
             {"playback", "coreelements", "soup", "icydemux", "typefindfunctions", "audioparsers",
              "mpg123", "audioconvert", "audioresample", "volume", "autodetect", "pulseaudio"}) {
            if (GstPlugin* plugin = gst_plugin_load_by_name(name))
                gst_object_unref(plugin);
        }
    });
}

std::jthread preloadStreamNetworking(std::string uri)
{
    // Only the HTTP source uses them.
    if (!uri.starts_with("http://") && !uri.starts_with("https://"))
        return {};
    return std::jthread([uri = std::move(uri)] {
        // The HTTP session loads the certificate authorities when it is made, for a plain
        // http:// stream too: reading and parsing them is the longest step before it connects.
        if (GTlsDatabase* database =
                g_tls_backend_get_default_database(g_tls_backend_get_default()))
            g_object_unref(database);
        // The first lookup loads the desktop's proxy configuration; a failure here is met
        // again, and reported, when the stream connects.
        GProxyResolver* proxies = g_proxy_resolver_get_default();
        if (proxies)
            g_strfreev(g_proxy_resolver_lookup(proxies, uri.c_str(), nullptr, nullptr));
    });
}
