#include "platform/gst/OutputVolume.h"

#include <QMetaObject>
#include <QPointer>
#include <gst/audio/audio.h>

namespace {

// On whichever thread the output tells it: the sound server's, for a mixer's change.
void onVolume(GObject* playbin, GParamSpec* /*spec*/, gpointer watcher)
{
    const double volume =
        gst_stream_volume_get_volume(GST_STREAM_VOLUME(playbin), GST_STREAM_VOLUME_FORMAT_CUBIC);
    auto* self = static_cast<OutputVolume*>(watcher);
    // Queued with the watcher as context: dropped if it is gone by then.
    QMetaObject::invokeMethod(
        self, [self, volume] { emit self->changed(volume); }, Qt::QueuedConnection);
}

} // namespace

OutputVolume::OutputVolume(GstElement* playbin, QObject* parent)
    : QObject(parent)
    , m_playbin(playbin)
    , m_handler(g_signal_connect(playbin, "notify::volume", G_CALLBACK(onVolume), this))
{
}

OutputVolume::~OutputVolume()
{
    g_signal_handler_disconnect(m_playbin, m_handler);
}
