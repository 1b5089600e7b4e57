/*
 * Encodes a sine tone into an MP3 file in a temporary directory, waits for the pipeline to end,
 * and returns the file's bytes; any failure gives an empty array.
 */
#include "ToneMp3.h"

#include <QFile>
#include <QTemporaryDir>
#include <gst/gst.h>

QByteArray toneMp3(double seconds)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString file = dir.filePath(QStringLiteral("tone.mp3"));
    // audiotestsrc's buffers hold 1024 samples at 44.1 kHz.
    const QByteArray description =
        "audiotestsrc num-buffers=" + QByteArray::number(int(seconds * 44100 / 1024)) +
        " freq=440 ! audioconvert ! "
        "lamemp3enc target=bitrate cbr=true bitrate=128 ! "
        "filesink location=" +
        file.toUtf8();
    GError* error = nullptr;
    // num-buffers comes from seconds at 44100 samples and 1024 per buffer, so 2.0 seconds gives 86
    // buffers, a little under two seconds.
    GstElement* encoder = gst_parse_launch(description.constData(), &error);
    if (!encoder || error) {
        g_clear_error(&error);
        return {};
    }
    gst_element_set_state(encoder, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(encoder);
    // Waits at most 10 seconds; only end-of-stream counts as finished, not an error or a time-out.
    GstMessage* done = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done)
        gst_message_unref(done);
    gst_object_unref(bus);
    gst_element_set_state(encoder, GST_STATE_NULL);
    gst_object_unref(encoder);

    // Read while dir still exists, since it removes the file when it goes.
    QFile mp3(file);
    if (!finished || !mp3.open(QIODevice::ReadOnly))
        return {};
    return mp3.readAll();
}
