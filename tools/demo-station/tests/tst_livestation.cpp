// The built station, run as a process and heard over HTTP: by GStreamer's own HTTP source and
// reader of in-band titles, and by plain requests.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <gst/gst.h>
#include <memory>

namespace {

// The status document's path, fetched whole by `statusDocument` and with conditional headers by
// `conditionalStatus`; both sides of the log check in `conditionalStatus` are built from it.
const QByteArray kStatusPath = "/stations/palmorafm1/status";
const QByteArray kStreamPath = "/palmorafm1/listen";

// palmora-demo-station on a free port, stopped when destroyed.
class Station
{
  public:
    // Passing `--port 0` lets the station pick a free port, which is then read back from its first
    // line of output.
    explicit Station(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(DEMO_STATION_BINARY),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        // "demo-station listening on http://127.0.0.1:<port>/ station <id>"
        if (!m_process.waitForReadyRead(15000))
            qFatal("the demo station did not start");
        const QList<QByteArray> words = m_process.readLine().split(' ');
        port = quint16(words.value(3).split(':').value(2).chopped(1).toUInt());
        // A line in any other shape leaves nothing numeric to parse, `toUInt` gives 0, and the
        // test stops here.
        if (port == 0)
            qFatal("the demo station said no port");
    }
    ~Station()
    {
        // Terminating and then waiting up to five seconds lets the process end before `m_process`
        // is destroyed.
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Its log so far (standard error).
    QByteArray log()
    {
        // `readAllStandardError` drains what it returns, so the text is kept in `m_log` and each
        // call hands back the whole log so far.
        m_log += m_process.readAllStandardError();
        return m_log;
    }

    QByteArray url(const QByteArray& path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(port) + path;
    }

    quint16 port = 0;

  private:
    QProcess m_process;
    QByteArray m_log;
};

// One raw GET; returns the response (head and body) as read until `maxBytes` or the close.
QByteArray
fetch(quint16 port, const QByteArray& path, const QByteArray& headers, qsizetype maxBytes)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {};
    // The request ends with the blank line after `headers`, so each header passed in must carry
    // its own "\r\n".
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    QByteArray response;
    QElapsedTimer clock;
    clock.start();
    // Reading stops once `maxBytes` is reached, after ten seconds in all, or when the peer closes.
    // One `readAll` can push the response past `maxBytes`.
    while (response.size() < maxBytes && clock.elapsed() < 10000) {
        // A two-second wait with no data while still connected just loops again; only a closed
        // socket breaks early, after taking any bytes still buffered.
        if (!socket.waitForReadyRead(2000) && socket.state() != QAbstractSocket::ConnectedState) {
            response += socket.readAll();
            break;
        }
        response += socket.readAll();
    }
    return response;
}

QByteArray headOf(const QByteArray& response)
{
    // The head keeps the "\r\n" of its last line, so `field` sees every header line the same way.
    return response.left(response.indexOf("\r\n\r\n") + 2);
}

QByteArray bodyOf(const QByteArray& response)
{
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

QByteArray field(const QByteArray& head, const QByteArray& name)
{
    // Lines are split on '\n' alone, and the trailing '\r' goes with `trimmed`. Names match
    // without regard to case, the first match wins, and an absent field gives an empty array.
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

QJsonObject statusDocument(quint16 port)
{
    // A body that is not a JSON object gives an empty object, so every lookup on it yields empty
    // values.
    return QJsonDocument::fromJson(bodyOf(fetch(port, kStatusPath, {}, 1 << 20))).object();
}

struct PipelineDeleter
{
    void operator()(GstElement* pipeline) const
    {
        // The pipeline is taken to the NULL state before the last reference is dropped.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
};

} // namespace

class LiveStationTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }
    void titlesReachGStreamer();
    void titlesOnlyWhenAsked_data();
    void titlesOnlyWhenAsked();
    void conditionalStatus();
};

void LiveStationTest::titlesReachGStreamer()
{
    // Two-second tracks and a title block every quarter second.
    Station station({QStringLiteral("--track-length"), QStringLiteral("2"),
                     QStringLiteral("--icy-metaint"), QStringLiteral("4000")});
    // `iradio-mode=true` makes the HTTP source ask for in-band titles, so `icydemux` has blocks to
    // read.
    const QByteArray description =
        "souphttpsrc iradio-mode=true location=" + station.url(kStreamPath) +
        " ! icydemux ! fakesink";
    std::unique_ptr<GstElement, PipelineDeleter> pipeline(
        gst_parse_launch(description.constData(), nullptr));
    QVERIFY(pipeline);
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    const std::unique_ptr<GstBus, void (*)(gpointer)> bus(gst_element_get_bus(pipeline.get()),
                                                          gst_object_unref);

    QStringList titles;
    QElapsedTimer clock;
    clock.start();
    // With two-second tracks, 5.5 seconds spans at least two tracks, enough for the check of two
    // titles below.
    while (clock.elapsed() < 5500) {
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus.get(), 200 * GST_MSECOND, GstMessageType(GST_MESSAGE_TAG | GST_MESSAGE_ERROR));
        if (!message)
            continue;
        // The filter lets only tags and errors through, so anything that is not a tag is an error.
        QVERIFY2(GST_MESSAGE_TYPE(message) == GST_MESSAGE_TAG, "the stream failed");
        GstTagList* tags = nullptr;
        gst_message_parse_tag(message, &tags);
        gchar* text = nullptr;
        const bool hasTitle = gst_tag_list_get_string(tags, GST_TAG_TITLE, &text);
        const QString title = QString::fromUtf8(text);
        g_free(text);
        gst_tag_list_unref(tags);
        gst_message_unref(message);
        // Each block repeats the title on air, so only a change of title is checked and recorded.
        if (!hasTitle || (!titles.isEmpty() && titles.last() == title))
            continue;

        // Every title the stream carries is the one the status document has on air (or had until
        // a moment ago).
        const QJsonObject document = statusDocument(station.port);
        const QString current = document.value(QLatin1String("current_track"))
                                    .toObject()
                                    .value(QLatin1String("title"))
                                    .toString();
        // `history[0]` covers a title that changed between the block being sent and the status
        // being fetched. With an empty history this is an empty string.
        const QString before = document.value(QLatin1String("history"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QLatin1String("title"))
                                   .toString();
        QVERIFY2(title == current || title == before, qPrintable(title));
        titles << title;
    }
    // At least two distinct titles in turn show that changes of track reach the reader.
    QVERIFY2(titles.size() >= 2, qPrintable(titles.join(QLatin1String(" | "))));
}

void LiveStationTest::titlesOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("metaint");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("titles");

    QTest::newRow("asked") << QStringLiteral("1000") << QByteArray("Icy-MetaData: 1\r\n") << true;
    QTest::newRow("asked in other case")
        << QStringLiteral("1000") << QByteArray("icy-metadata:1\r\n") << true;
    QTest::newRow("not asked") << QStringLiteral("1000") << QByteArray() << false;
    QTest::newRow("declined") << QStringLiteral("1000") << QByteArray("Icy-MetaData: 0\r\n")
                              << false;
    // A metaint of 0 means the station sends no titles even when they are asked for.
    QTest::newRow("a station that sends none")
        << QStringLiteral("0") << QByteArray("Icy-MetaData: 1\r\n") << false;
}

void LiveStationTest::titlesOnlyWhenAsked()
{
    QFETCH(QString, metaint);
    QFETCH(QByteArray, request);
    QFETCH(bool, titles);

    Station station({QStringLiteral("--icy-metaint"), metaint});
    // The burst on connecting alone is 64 KiB.
    const QByteArray response = fetch(station.port, kStreamPath, request, 20000);
    const QByteArray head = headOf(response);
    const QByteArray body = bodyOf(response);
    QVERIFY2(head.startsWith("HTTP/1.1 200 "), head.constData());
    // The field is expected only when titles are asked for and sent; it then carries the interval
    // as given.
    QCOMPARE(field(head, "icy-metaint"), titles ? metaint.toLatin1() : QByteArray());
    // The audio starts with an MP3 frame either way.
    QCOMPARE(body.left(2), QByteArray("\xFF\xFB"));
    // Worked example: with an interval of 1000, bytes 0–999 are audio and byte 1000 is the block's
    // length, so the title text starts at 1001.
    QCOMPARE(body.indexOf("StreamTitle='"), titles ? 1001 : -1);
}

void LiveStationTest::conditionalStatus()
{
    Station station({});
    const QByteArray first = fetch(station.port, kStatusPath, {}, 1 << 20);
    const QByteArray etag = field(headOf(first), "ETag");
    const QByteArray lastModified = field(headOf(first), "Last-Modified");
    QVERIFY(headOf(first).startsWith("HTTP/1.1 200 "));
    QVERIFY(!etag.isEmpty());
    QVERIFY(!lastModified.isEmpty());

    const struct
    {
        QByteArray headers;
        bool notModified;
    } requests[] = {
        {"If-None-Match: " + etag + "\r\n", true},
        {"If-Modified-Since: " + lastModified + "\r\n", true},
        {"If-None-Match: \"other\"\r\nIf-Modified-Since: " + lastModified + "\r\n", false},
    };
    for (const auto& request : requests) {
        const QByteArray response = fetch(station.port, kStatusPath, request.headers, 1 << 20);
        QCOMPARE(headOf(response).startsWith("HTTP/1.1 304 "), request.notModified);
        QCOMPARE(bodyOf(response).isEmpty(), request.notModified);
        // Both 304 and 200 answers are expected to carry the same ETag as the first response.
        QCOMPARE(field(headOf(response), "ETag"), etag);
    }

    // Each answer is one line of the log, where the 304s can be counted.
    QTRY_COMPARE(station.log().count("answer 304 GET " + kStatusPath + '\n'), 2);
    // The two 200 answers are the first plain request and the one with the tag that does not
    // match.
    QCOMPARE(station.log().count("answer 200 GET " + kStatusPath + '\n'), 2);
}

QTEST_GUILESS_MAIN(LiveStationTest)
#include "tst_livestation.moc"
