#include "platform/gst/GstPreload.h"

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
