/*
 * Checks streamTitleOf, which reads a title from a bus message or gives none. tagMessage builds
 * each row's tags into a TAG message, an end-of-stream message stands for rows with no tags, and
 * the title read, or "-" for none, is compared with the row.
 */
#include "platform/gst/StreamTitleTag.h"

#include <QTest>
#include <gst/gst.h>

// Which bus messages carry a stream's title, as the radio stream's readers post them.
class StreamTitleTagTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void titles_data();
    void titles();
};

namespace {

// A TAG message from a fake element, with the tags given as "name=value" pairs.
GstMessage* tagMessage(const QStringList& tags)
{
    GstTagList* list = gst_tag_list_new_empty();
    for (const QString& tag : tags) {
        // Only the first '=' splits, so a value may hold more of them.
        const QByteArray name = tag.section(u'=', 0, 0).toUtf8();
        const QByteArray value = tag.section(u'=', 1).toUtf8();
        // Bitrate is a numeric tag, so it is added as an unsigned integer; every other tag here
        // goes in as a string.
        if (name == GST_TAG_BITRATE)
            gst_tag_list_add(list, GST_TAG_MERGE_APPEND, name.constData(), value.toUInt(), nullptr);
        else
            gst_tag_list_add(list, GST_TAG_MERGE_APPEND, name.constData(), value.constData(),
                             nullptr);
    }
    // The message takes the tag list, so only the message is released later.
    return gst_message_new_tag(nullptr, list);
}

} // namespace

void StreamTitleTagTest::titles_data()
{
    // The message's tags (none: an end-of-stream message); expected: the title, or "-" for none.
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("title");

    QTest::newRow("the stream's title") << QStringList{"title=Artist - Song"} << "Artist - Song";
    QTest::newRow("in UTF-8") << QStringList{"title=Caf\u00E9 - Ma\u00F1ana"}
                              << "Caf\u00E9 - Ma\u00F1ana";
    QTest::newRow("beside other tags")
        << QStringList{"organization=Palmora FM", "title=A - B", "bitrate=128000"} << "A - B";
    QTest::newRow("the station's name and genre only")
        << QStringList{"organization=Palmora FM", "genre=Tropical"} << "-";
    QTest::newRow("the codec and bitrate only")
        << QStringList{"audio-codec=MPEG-1 Layer 3", "bitrate=128000"} << "-";
    QTest::newRow("not a tag message") << QStringList() << "-";
}

void StreamTitleTagTest::titles()
{
    QFETCH(QStringList, tags);
    QFETCH(QString, title);

    GstMessage* message = tags.isEmpty() ? gst_message_new_eos(nullptr) : tagMessage(tags);
    const std::optional<QString> read = streamTitleOf(message);
    // Released before the comparison, because a failing QCOMPARE returns from the slot.
    gst_message_unref(message);
    QCOMPARE(read.value_or(QStringLiteral("-")), title);
}

QTEST_GUILESS_MAIN(StreamTitleTagTest)
#include "StreamTitleTagTest.moc"
