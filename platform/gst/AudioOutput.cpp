#include "platform/gst/AudioOutput.h"

#include "config/Logging.h"
#include "platform/gst/GstHandles.h"

#include <QByteArray>
#include <QtGlobal>
#include <gst/audio/audio.h>

namespace {

constexpr gint64 kWritePeriodUs = 50000;
// Eight periods in the sound server's buffer rather than four: on a busy machine the output's
// thread may wake late, and a 200 ms buffer then runs dry and drops a whole period of sound.
constexpr gint64 kBufferUs = 400000;

bool isFakeSink(GstElement* element)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory && g_strcmp0(GST_OBJECT_NAME(factory), "fakesink") == 0;
}

// autoaudiosink picks its output each time it starts; this sees it arrive. When no real output
// opens (no sound server yet, or it went away) it quietly takes a fake one, and audio would flow
// into nothing for good: that is reported as a failure instead, so a later start tries again.
void onOutputAdded(GstBin* bin, GstElement* element, gpointer /*data*/)
{
    qCDebug(lcAudio) << "audio output chosen:" << GST_OBJECT_NAME(element);
    if (GST_IS_AUDIO_BASE_SINK(element))
        g_object_set(element, "latency-time", kWritePeriodUs, "buffer-time", kBufferUs, nullptr);
    else if (isFakeSink(element))
        GST_ELEMENT_ERROR(bin, RESOURCE, OPEN_WRITE, ("No sound output could be opened."),
                          ("the automatic audio output found no real device"));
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
        if (sink) {
            qCDebug(lcAudio) << "audio output from PALMORA_AUDIO_SINK:" << description;
            return sink;
        }
        qCWarning(lcAudio, "PALMORA_AUDIO_SINK: %s", owned ? owned->message : "not a sink");
    }
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (sink)
        g_signal_connect(sink, "element-added", G_CALLBACK(onOutputAdded), nullptr);
    return sink;
}
