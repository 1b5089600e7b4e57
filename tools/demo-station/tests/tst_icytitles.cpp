#include "IcyMetadata.h"

#include <QTest>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

using namespace demostation;

namespace {

constexpr int kInterval = 1000;
// Enough MP3 frames per title for the reader to know the stream's type before the next title.
constexpr int kFramesPerTitle = 30;

// One frame of MPEG-1 Layer III at 128 kbit/s and 44.1 kHz, as the station sends: a valid header
// and silence.
QByteArray silentFrame()
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    return frame;
}

// Feeds a listener's stream to GStreamer's own reader of in-band titles and returns the titles
// it reports, in order.
QStringList titlesRead(const QByteArray& stream)
{
    GstElement* pipeline = gst_parse_launch(
        "appsrc name=src caps=\"application/x-icy, metadata-interval=(int)1000\" format=bytes "
        "! icydemux ! fakesink",
        nullptr);
    if (!pipeline)
        qFatal("no pipeline: are the good plugins installed?");
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (qsizetype at = 0; at < stream.size(); at += 4096) {
        const QByteArray piece = stream.mid(at, 4096);
        gst_app_src_push_buffer(GST_APP_SRC(source),
                                gst_buffer_new_memdup(piece.constData(), gsize(piece.size())));
    }
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    QStringList titles;
    GstBus* bus = gst_element_get_bus(pipeline);
    const auto types = GstMessageType(GST_MESSAGE_TAG | GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
    while (GstMessage* message = gst_bus_timed_pop_filtered(bus, 5 * GST_SECOND, types)) {
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_TAG) {
            GstTagList* tags = nullptr;
            gst_message_parse_tag(message, &tags);
            gchar* title = nullptr;
            if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &title))
                titles << QString::fromUtf8(title);
            g_free(title);
            gst_tag_list_unref(tags);
        }
        gst_message_unref(message);
        if (type != GST_MESSAGE_TAG) {
            if (type == GST_MESSAGE_ERROR)
                titles << QStringLiteral("(error)");
            break;
        }
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return titles;
}

} // namespace

// What GStreamer's reader of in-band titles makes of the blocks the station writes.
class IcyTitlesTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void readByGStreamer_data();
    void readByGStreamer();
};

void IcyTitlesTest::readByGStreamer_data()
{
    QTest::addColumn<QStringList>("onAir"); // titles in turn
    QTest::addColumn<QStringList>("read");

    const QString plain = QStringLiteral("The Coconut Drifters - Low Tide Lullaby");
    const QString other = QStringLiteral("Café Hibiscus - Mañana en la Playa");
    QTest::newRow("a title") << QStringList{plain} << QStringList{plain};
    QTest::newRow("a change and back")
        << QStringList{plain, other, plain} << QStringList{plain, other, plain};
    // The reader takes the title up to the first "';" and unescapes nothing, which is why quotes
    // go in as they are.
    const QString apostrophes = QStringLiteral("Rock 'n' Roll Reef - Don't Stop");
    QTest::newRow("apostrophes") << QStringList{apostrophes} << QStringList{apostrophes};
    const QString closingQuote = QStringLiteral("The Drifters' - Surfin'");
    QTest::newRow("a closing quote") << QStringList{closingQuote} << QStringList{closingQuote};
    QTest::newRow("a quote before a semicolon ends it, as from any server")
        << QStringList{QStringLiteral("A - B';C")} << QStringList{QStringLiteral("A - B")};
    QTest::newRow("too long: cut where the block ends")
        << QStringList{QString(3000, QChar(0xE9))} << QStringList{QString(2032, QChar(0xE9))};
    QTest::newRow("empty: nothing to report") << QStringList{QString()} << QStringList{};
}

void IcyTitlesTest::readByGStreamer()
{
    QFETCH(QStringList, onAir);
    QFETCH(QStringList, read);

    const QByteArray frame = silentFrame();
    IcyInterleaver interleaver(kInterval);
    QByteArray stream;
    for (const QString& title : onAir)
        for (int i = 0; i < kFramesPerTitle; ++i)
            stream += interleaver.wrap(frame, title);
    QCOMPARE(titlesRead(stream), read);
}

QTEST_GUILESS_MAIN(IcyTitlesTest)
#include "tst_icytitles.moc"
