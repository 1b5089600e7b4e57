#include "platform/gst/AudioOutput.h"

#include "platform/gst/GstHandles.h"

#include <QByteArray>
#include <QtGlobal>
#include <gst/audio/audio.h>

namespace {

constexpr gint64 kWritePeriodUs = 50000;
// Eight periods in the sound server's buffer rather than four: on a busy machine the output's
// thread may wake late, and a 200 ms buffer then runs dry and drops a whole period of sound.
constexpr gint64 kBufferUs = 400000;

// autoaudiosink picks its real output when it starts; this sees it arrive.
void onOutputAdded(GstBin* /*bin*/, GstElement* element, gpointer /*data*/)
{
    if (GST_IS_AUDIO_BASE_SINK(element))
        g_object_set(element, "latency-time", kWritePeriodUs, "buffer-time", kBufferUs, nullptr);
}

} // namespace

GstElement* makeAudioOutput()
{
    const QByteArray description = qgetenv("PALMORA_AUDIO_SINK");
    if (!description.isEmpty()) {
        GError* parseError = nullptr;
        GstElement* sink =
            gst_parse_bin_from_description(description.constData(), TRUE, &parseError);
        const ErrorPtr owned(parseError);
        if (sink)
            return sink;
        qWarning("PALMORA_AUDIO_SINK: %s", owned ? owned->message : "not a sink");
    }
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (sink)
        g_signal_connect(sink, "element-added", G_CALLBACK(onOutputAdded), nullptr);
    return sink;
}
