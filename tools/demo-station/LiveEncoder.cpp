/*
 * Runs a GStreamer pipeline that encodes a generated tone to constant-bitrate MP3 in real time and
 * hands each encoded frame to Qt through frameReady. appsrc asks for raw audio through feed, which
 * fills buffers from m_tone and stamps them with times taken from the sample position. lamemp3enc
 * encodes the audio, and appsink, synced to the clock, passes each frame to takeFrame. Both
 * callbacks run on GStreamer threads, so frames and errors reach this object's thread only as
 * queued calls. start must succeed before frames flow, and the pipeline lives in m_pipeline until
 * its deleter stops it.
 */
#include "LiveEncoder.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace demostation {

namespace {

constexpr int kBitrateKbps = 128;
// About 23 ms of audio per buffer, and at most four of them generated ahead of the clock.
constexpr int kFramesPerBuffer = 1024;
// 1024 sample frames times the channel count times two bytes per 16-bit sample.
constexpr int kBytesPerBuffer = kFramesPerBuffer * ToneSource::kChannels * int(sizeof(qint16));
constexpr int kBuffersAhead = 4;

GstElement* makeElement(const char* factory, QString* error)
{
    GstElement* element = gst_element_factory_make(factory, nullptr);
    // Each missing element overwrites the message, so the one reported is the last that was
    // missing.
    if (!element && error)
        *error = QStringLiteral("GStreamer element %1 is missing").arg(QLatin1String(factory));
    return element;
}

} // namespace

void LiveEncoder::PipelineDeleter::operator()(GstElement* pipeline) const
{
    // Stopping joins the streaming threads, so no callback runs after this.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    // The pipeline's reference is released only after it has reached NULL; releasing it also frees
    // the elements in its bin.
    gst_object_unref(pipeline);
}

LiveEncoder::LiveEncoder(TrackSchedule schedule, QObject* parent)
    : QObject(parent)
    , m_tone(schedule)
{
}

LiveEncoder::~LiveEncoder() = default;

bool LiveEncoder::start(QString* error)
{
    GError* initError = nullptr;
    if (!gst_init_check(nullptr, nullptr, &initError)) {
        *error = QString::fromUtf8(initError ? initError->message : "GStreamer failed to start");
        g_clear_error(&initError);
        return false;
    }

    // Held from here, so on any later failure the deleter stops and frees the pipeline along with
    // whatever was added to it.
    m_pipeline.reset(gst_pipeline_new("demo-station"));
    GstElement* source = makeElement("appsrc", error);
    GstElement* encoder = makeElement("lamemp3enc", error);
    GstElement* sink = makeElement("appsink", error);
    if (!source || !encoder || !sink) {
        // Elements not yet added to the bin are still owned here, so each is released by hand.
        for (GstElement* element : {source, encoder, sink})
            if (element)
                gst_object_unref(element);
        return false;
    }
    // The bin takes over the elements' references, so from here they are freed with the pipeline.
    gst_bin_add_many(GST_BIN(m_pipeline.get()), source, encoder, sink, nullptr);
    if (!gst_element_link_many(source, encoder, sink, nullptr)) {
        *error = QStringLiteral("could not link the encoder pipeline");
        return false;
    }

    GstCaps* caps = gst_caps_new_simple(
        "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
        "rate", G_TYPE_INT, ToneSource::kSampleRate, "channels", G_TYPE_INT, ToneSource::kChannels,
        "channel-mask", GST_TYPE_BITMASK, guint64(0x3), nullptr);
    // max-bytes caps appsrc's queue at four buffers, so generation runs at most about 92 ms ahead
    // of the clock. The time format matches the timestamps that feed sets.
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "is-live", TRUE, "max-bytes",
                 guint64(kBytesPerBuffer * kBuffersAhead), nullptr);
    // The caps property holds its own reference, so this one can be released.
    gst_caps_unref(caps);

    // lamemp3enc hands over one MP3 frame per buffer, which is what lets listeners join at a
    // frame boundary.
    g_object_set(encoder, "target", 1 /* bitrate */, "bitrate", kBitrateKbps, "cbr", TRUE, nullptr);

    // The sink waits for the clock before taking each frame: that is the wall-clock pacing.
    g_object_set(sink, "sync", TRUE, "emit-signals", FALSE, nullptr);

    GstAppSrcCallbacks sourceCallbacks{};
    // A lambda with no captures converts to the plain function pointer the C callback struct
    // needs; this object travels as the user data.
    sourceCallbacks.need_data = [](GstAppSrc* appsrc, guint, gpointer self) {
        static_cast<LiveEncoder*>(self)->feed(GST_ELEMENT(appsrc));
    };
    gst_app_src_set_callbacks(GST_APP_SRC(source), &sourceCallbacks, this, nullptr);

    GstAppSinkCallbacks sinkCallbacks{};
    sinkCallbacks.new_sample = [](GstAppSink* appsink, gpointer self) {
        static_cast<LiveEncoder*>(self)->takeFrame(GST_ELEMENT(appsink));
        // OK is returned even when no frame was taken, so the pipeline keeps running.
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &sinkCallbacks, this, nullptr);

    GstBus* bus = gst_element_get_bus(m_pipeline.get());
    // A sync handler runs on whichever thread posts the message. Returning GST_BUS_DROP discards
    // every message after it has been seen here, so none pile up on the bus.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer self) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* gerror = nullptr;
                gst_message_parse_error(message, &gerror, nullptr);
                const QString text = QString::fromUtf8(gerror->message);
                g_error_free(gerror);
                auto* encoderObject = static_cast<LiveEncoder*>(self);
                // The queued call runs on encoderObject's thread, and failed is emitted there.
                QMetaObject::invokeMethod(
                    encoderObject, [encoderObject, text] { emit encoderObject->failed(text); },
                    Qt::QueuedConnection);
            }
            return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the encoder pipeline did not start");
        return false;
    }
    return true;
}

// Runs on the source's streaming thread, the only thread that touches m_tone once started.
void LiveEncoder::feed(GstElement* appsrc)
{
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kBytesPerBuffer, nullptr);
    // Read before fill, so the timestamp marks the position at which this buffer's audio starts.
    const qint64 first = m_tone.position();
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    m_tone.fill({reinterpret_cast<qint16*>(map.data), map.size / sizeof(qint16)});
    gst_buffer_unmap(buffer, &map);

    // PTS is position × GST_SECOND / sample rate, so a position equal to one second's worth of
    // samples gives a PTS of one second.
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(first, GST_SECOND, ToneSource::kSampleRate);
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(kFramesPerBuffer, GST_SECOND, ToneSource::kSampleRate);
    // push_buffer takes ownership of the buffer, so it is not released here.
    gst_app_src_push_buffer(GST_APP_SRC(appsrc), buffer);
}

// Runs on the sink's streaming thread; the frame is copied and handed to this object's thread.
void LiveEncoder::takeFrame(GstElement* appsink)
{
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(appsink));
    if (!sample)
        return;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // Copied before unmapping, since the mapped memory is valid only until then.
        QByteArray frame(reinterpret_cast<const char*>(map.data), qsizetype(map.size));
        gst_buffer_unmap(buffer, &map);
        // The copy is captured by value, so it outlives the sample; frameReady is emitted on this
        // object's thread.
        QMetaObject::invokeMethod(
            this, [this, frame] { emit frameReady(frame); }, Qt::QueuedConnection);
    }
    // Released only after the unmap, and also when no buffer could be mapped.
    gst_sample_unref(sample);
}

} // namespace demostation
