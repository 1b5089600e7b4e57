#include "platform/gst/GstPreload.h"

#include <condition_variable>
#include <gio/gio.h>
#include <gst/gst.h>
#include <initializer_list>
#include <mutex>

namespace {

// How far the preload has come; nothing is waited for where no preload was started.
struct Progress
{
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    int stepsLoaded = 0;
};

Progress& progress()
{
    static Progress progress;
    return progress;
}

// One that is missing is left for the player to report when the stream needs it.
void load(std::initializer_list<const char*> plugins)
{
    for (const char* name : plugins) {
        if (GstPlugin* plugin = gst_plugin_load_by_name(name))
            gst_object_unref(plugin);
    }
}

void stepLoaded(int step)
{
    Progress& state = progress();
    {
        const std::lock_guard lock(state.mutex);
        state.stepsLoaded = step;
    }
    state.changed.notify_all();
}

void waitForStep(int step)
{
    Progress& state = progress();
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&] { return !state.started || state.stepsLoaded >= step; });
}

} // namespace

std::jthread preloadGStreamer()
{
    {
        const std::lock_guard lock(progress().mutex);
        progress().started = true;
    }
    return std::jthread([] {
        gst_init(nullptr, nullptr);
        // In the order the player meets them: playbin, the output it makes at once and opens
        // first, then the source.
        load({"playback", "coreelements", "autodetect", "pulseaudio", "soup"});
        stepLoaded(1);
        load({"typefindfunctions", "icydemux", "audioparsers", "mpg123", "audioconvert",
              "audioresample", "volume"});
        stepLoaded(2);
    });
}

void waitForPlayerPlugins()
{
    waitForStep(1);
}

void waitForStreamPlugins()
{
    waitForStep(2);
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
