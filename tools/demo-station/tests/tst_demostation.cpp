/*
 * Unit tests for the station's self-contained pieces, run with Qt Test. Each *_data slot adds
 * named rows, and the slot of the same name fetches them one row at a time. Routing, header
 * lookup, the status document and the tone are checked against hand-worked values. The ICY blocks,
 * the interleaving, the backlog and the conditional requests are checked only through their public
 * results. Two helpers rebuild facts from raw output: deinterleave splits a stream back into audio
 * and block texts, and estimateHz measures a tone.
 */
#include "Backlog.h"
#include "DocumentVersions.h"
#include "IcyMetadata.h"
#include "Routing.h"
#include "StatusDocument.h"
#include "ToneSource.h"
#include "TrackSchedule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <vector>

using namespace demostation;

// Lets RouteKind serve as a QTest column type and a QFETCH target.
Q_DECLARE_METATYPE(demostation::RouteKind)

namespace {

// Splits one listener's stream back into its audio and the texts of its in-band blocks ("" for an
// empty block), checking the framing on the way.
struct Deinterleaved
{
    QByteArray audio;
    QList<QByteArray> blocks;
};

// Reads `interval` audio bytes, then one length byte counting 16-byte units, then the block
// itself. With interval 100 and 550 audio bytes, blocks follow audio bytes 100 through 500, and
// the last 50 bytes end the stream. A stream that ends right after audio stops the loop with no
// block.
Deinterleaved deinterleave(const QByteArray& stream, int interval)
{
    Deinterleaved out;
    qsizetype at = 0;
    while (at < stream.size()) {
        out.audio += stream.mid(at, interval);
        at += interval;
        if (at >= stream.size())
            break;
        const qsizetype length = 16 * static_cast<unsigned char>(stream[at]);
        const QByteArray block = stream.mid(at + 1, length);
        if (block.size() != length)
            qFatal("a block runs past the end of the stream");
        // The text stops at the first NUL padding. An empty block, or one whose text fills its
        // units exactly, is kept whole, because indexOf gives -1 and left(-1) returns everything.
        out.blocks << block.left(block.indexOf('\0'));
        at += 1 + length;
    }
    return out;
}

// Zero crossings per second, halved: the frequency of a clean tone.
double estimateHz(const std::vector<qint16>& interleaved, qint64 fromFrame, qint64 toFrame)
{
    int crossings = 0;
    // Reads only the left channel and counts changes of sign, with a zero sample counting as
    // non-negative. A sine crosses zero twice per cycle, so 440 crossings in one second give 220
    // Hz.
    for (qint64 frame = fromFrame + 1; frame < toFrame; ++frame) {
        const bool before = interleaved[std::size_t(frame - 1) * ToneSource::kChannels] < 0;
        const bool now = interleaved[std::size_t(frame) * ToneSource::kChannels] < 0;
        crossings += before != now ? 1 : 0;
    }
    return crossings / 2.0 / (double(toFrame - fromFrame) / ToneSource::kSampleRate);
}

} // namespace

class DemoStationTest : public QObject
{
    Q_OBJECT

  private slots:
    void routing_data();
    void routing();
    void statusDocument_data();
    void statusDocument();
    void toneFollowsSchedule();
    void playListIsTellableApart();
    void backlog_data();
    void backlog();
    void headerValue_data();
    void headerValue();
    void icyTitleBlock_data();
    void icyTitleBlock();
    void icyInterleaving_data();
    void icyInterleaving();
    void conditionalRequests_data();
    void conditionalRequests();
    void versionsWithinOneSecond();
};

// The rows cover every route kind. They also cover a query dropped from the path, HEAD, a trailing
// slash, a lower-case method and a missing version. The HTTP/2 preface row fails both the path
// check and the version check.
void DemoStationTest::routing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<RouteKind>("kind");
    QTest::addColumn<bool>("headOnly");
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("stream") << QByteArray("GET /palmorafm1/listen HTTP/1.1") << RouteKind::Stream
                            << false << QByteArray("/palmorafm1/listen");
    QTest::newRow("stream, HTTP/1.0 with query")
        << QByteArray("GET /palmorafm1/listen?nocache=1 HTTP/1.0") << RouteKind::Stream << false
        << QByteArray("/palmorafm1/listen");
    QTest::newRow("stream head") << QByteArray("HEAD /palmorafm1/listen HTTP/1.1")
                                 << RouteKind::Stream << true << QByteArray("/palmorafm1/listen");
    QTest::newRow("status") << QByteArray("GET /stations/palmorafm1/status HTTP/1.1")
                            << RouteKind::Status << false
                            << QByteArray("/stations/palmorafm1/status");
    QTest::newRow("other station") << QByteArray("GET /otherfm/listen HTTP/1.1")
                                   << RouteKind::NotFound << false << QByteArray("/otherfm/listen");
    QTest::newRow("trailing slash")
        << QByteArray("GET /palmorafm1/listen/ HTTP/1.1") << RouteKind::NotFound << false
        << QByteArray("/palmorafm1/listen/");
    QTest::newRow("root") << QByteArray("GET / HTTP/1.1") << RouteKind::NotFound << false
                          << QByteArray("/");
    QTest::newRow("post") << QByteArray("POST /stations/palmorafm1/status HTTP/1.1")
                          << RouteKind::MethodNotAllowed << false
                          << QByteArray("/stations/palmorafm1/status");
    QTest::newRow("lower-case method")
        << QByteArray("get /palmorafm1/listen HTTP/1.1") << RouteKind::MethodNotAllowed << false
        << QByteArray("/palmorafm1/listen");
    // Bad-request rows expect an empty path, because routeRequest returns before setting it.
    QTest::newRow("no version") << QByteArray("GET /palmorafm1/listen") << RouteKind::BadRequest
                                << false << QByteArray();
    QTest::newRow("HTTP/2 preface")
        << QByteArray("PRI * HTTP/2.0") << RouteKind::BadRequest << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << RouteKind::BadRequest << false << QByteArray();
}

void DemoStationTest::routing()
{
    QFETCH(QByteArray, line);
    QFETCH(RouteKind, kind);
    QFETCH(bool, headOnly);
    QFETCH(QByteArray, path);

    const Route route = routeRequest(line, "palmorafm1");
    QCOMPARE(route.kind, kind);
    QCOMPARE(route.headOnly, headOnly);
    QCOMPARE(route.path, path);
}

// The rows use 30-second tracks and times at, just before and just after slot boundaries. For
// example, 75500 ms falls in slot 2, which began 60 s after launch.
void DemoStationTest::statusDocument_data()
{
    QTest::addColumn<qint64>("msSinceLaunch");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<int>("toneHz");
    QTest::addColumn<QStringList>("history");

    // Launched at 12:00:00.000 UTC, 30-second tracks.
    QTest::newRow("at launch") << qint64(0)
                               << QStringLiteral("The Coconut Drifters - Low Tide Lullaby")
                               << QStringLiteral("2024-06-01T12:00:00.000Z") << 220
                               << QStringList();
    QTest::newRow("last moment of the first track")
        << qint64(29'999) << QStringLiteral("The Coconut Drifters - Low Tide Lullaby")
        << QStringLiteral("2024-06-01T12:00:00.000Z") << 220 << QStringList();
    QTest::newRow("second track, with an ampersand")
        << qint64(30'000) << QStringLiteral("Sandy & The Sunsets - Flip-Flop Boogie")
        << QStringLiteral("2024-06-01T12:00:30.000Z") << 262
        << QStringList{QStringLiteral("The Coconut Drifters - Low Tide Lullaby")};
    QTest::newRow("third track, outside ASCII")
        << qint64(75'500) << QStringLiteral("Café Hibiscus - Mañana en la Playa")
        << QStringLiteral("2024-06-01T12:01:00.000Z") << 311
        << QStringList{QStringLiteral("Sandy & The Sunsets - Flip-Flop Boogie"),
                       QStringLiteral("The Coconut Drifters - Low Tide Lullaby")};
    // 240010 ms is slot 8, so the list of eight starts over at its first track, and history holds
    // slots 7 down to 3, capped at five.
    QTest::newRow("play list starts over, history capped")
        << qint64(8 * 30'000 + 10) << QStringLiteral("The Coconut Drifters - Low Tide Lullaby")
        << QStringLiteral("2024-06-01T12:04:00.000Z") << 220
        << QStringList{QStringLiteral("DJ Strandgut - Beach Ball Boogaloo"),
                       QStringLiteral("Tiki Torch Trio - Lagoon Lights"),
                       QStringLiteral("Marina Breeze - Sunscreen Symphony"),
                       QStringLiteral("Los Pelícanos - Salty Air Serenade"),
                       QStringLiteral("Palmtree Parade - Hammock Season")};
}

void DemoStationTest::statusDocument()
{
    QFETCH(qint64, msSinceLaunch);
    QFETCH(QString, title);
    QFETCH(QString, startTime);
    QFETCH(int, toneHz);
    QFETCH(QStringList, history);

    // A UTC launch at noon with three listeners. The bytes are read back through QJsonDocument, so
    // they must parse as JSON.
    const StatusInput input{QStringLiteral("palmorafm1"), TrackSchedule(30),
                            QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC), msSinceLaunch, 3};
    QJsonParseError error;
    const QJsonObject document =
        QJsonDocument::fromJson(demostation::statusDocument(input), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    const QJsonObject current = document.value(QStringLiteral("current_track")).toObject();
    QCOMPARE(current.value(QStringLiteral("title")).toString(), title);
    QCOMPARE(current.value(QStringLiteral("start_time")).toString(), startTime);
    QVERIFY(current.value(QStringLiteral("artwork_url")).isNull());
    QCOMPARE(current.value(QStringLiteral("tone_hz")).toInt(), toneHz);
    QCOMPARE(document.value(QStringLiteral("listeners")).toInt(), 3);

    QStringList historyTitles;
    for (const QJsonValue& entry : document.value(QStringLiteral("history")).toArray())
        historyTitles << entry.toObject().value(QStringLiteral("title")).toString();
    QCOMPARE(historyTitles, history);
}

void DemoStationTest::toneFollowsSchedule()
{
    // Two one-second tracks; the change must fall on the one-second sample, where the status
    // document changes too.
    ToneSource source{TrackSchedule(1)};
    std::vector<qint16> samples(std::size_t(2 * ToneSource::kSampleRate * ToneSource::kChannels));
    source.fill(samples);
    // The position advances by one per stereo frame, so two seconds at 44100 Hz is 88200.
    QCOMPARE(source.position(), qint64(2 * ToneSource::kSampleRate));

    const auto tracks = demoTracks();
    const qint64 second = ToneSource::kSampleRate;
    // A tolerance of 3 Hz. The pulse never silences the tone, so the zero crossings stay regular
    // across each second.
    QVERIFY(qAbs(estimateHz(samples, 0, second) - tracks[0].toneHz) < 3);
    QVERIFY(qAbs(estimateHz(samples, second, 2 * second) - tracks[1].toneHz) < 3);
}

void DemoStationTest::playListIsTellableApart()
{
    // End-to-end checks tell tracks apart by ear-level frequency estimates and by the title split
    // at " - ", so neighbouring tones stay well apart and every title splits in two.
    const auto tracks = demoTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Exactly one " - " per title, so a split yields artist and song.
        QCOMPARE(tracks[i].title().count(QStringLiteral(" - ")), 1);
        // The gap must exceed a tenth of the first tone: 220 and 262 differ by 42, which is more
        // than 22.
        for (std::size_t j = i + 1; j < tracks.size(); ++j)
            QVERIFY2(qAbs(tracks[i].toneHz - tracks[j].toneHz) > tracks[i].toneHz / 10,
                     qPrintable(tracks[j].title()));
    }
}

// The rows expect the oldest whole frames to be dropped until the rest fits the limit. For
// example, 418, 417, 418 and 417 bytes under 1000 keep the last two, 835 bytes. A frame larger
// than the limit leaves nothing, not even the smaller frame before it.
void DemoStationTest::backlog_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QList<int>>("pushed"); // frame sizes, oldest first
    QTest::addColumn<QList<int>>("kept");   // indexes into pushed

    QTest::newRow("under the limit keeps all")
        << qint64(1000) << QList<int>{400, 400} << QList<int>{0, 1};
    QTest::newRow("exactly the limit") << qint64(800) << QList<int>{400, 400} << QList<int>{0, 1};
    QTest::newRow("oldest whole frames go")
        << qint64(1000) << QList<int>{418, 417, 418, 417} << QList<int>{2, 3};
    QTest::newRow("no burst keeps nothing") << qint64(0) << QList<int>{418, 417} << QList<int>{};
    QTest::newRow("a frame larger than the limit")
        << qint64(100) << QList<int>{50, 418} << QList<int>{};
}

void DemoStationTest::backlog()
{
    QFETCH(qint64, limit);
    QFETCH(QList<int>, pushed);
    QFETCH(QList<int>, kept);

    Backlog backlog(limit);
    QList<QByteArray> frames;
    for (int i = 0; i < pushed.size(); ++i) {
        // Each frame tells which it is by its first byte.
        frames << QByteArray(pushed[i], char('a' + i));
        backlog.push(frames.last());
    }
    QList<QByteArray> expected;
    qint64 bytes = 0;
    for (int index : kept) {
        expected << frames[index];
        bytes += frames[index].size();
    }
    // Both the kept frames, in order, and their byte total must match.
    QCOMPARE(backlog.frames(), expected);
    QCOMPARE(backlog.bytes(), bytes);
}

void DemoStationTest::headerValue_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("as written") << QByteArray("Icy-MetaData") << QByteArray("1");
    QTest::newRow("other case") << QByteArray("icy-metadata") << QByteArray("1");
    QTest::newRow("a date, colons and all")
        << QByteArray("If-Modified-Since") << QByteArray("Sat, 01 Jun 2024 12:00:00 GMT");
    QTest::newRow("repeated fields joined")
        << QByteArray("If-None-Match") << QByteArray("\"a\", \"b\"");
    QTest::newRow("absent") << QByteArray("Range") << QByteArray();
    QTest::newRow("the request line is no field") << QByteArray("GET /x HTTP/1.1") << QByteArray();
}

void DemoStationTest::headerValue()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    // CRLF line ends, a field with no space after its colon, a value with extra spaces on both
    // sides, and a repeated field.
    const QByteArray head = "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nicy-metadata:1\r\n"
                            "If-Modified-Since:  Sat, 01 Jun 2024 12:00:00 GMT \r\n"
                            "If-None-Match: \"a\"\r\nIf-None-Match: \"b\"";
    QCOMPARE(demostation::headerValue(head, name), value);
}

void DemoStationTest::icyTitleBlock_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("text");

    // The same bytes a real streaming server sends for these titles: quotes as they are.
    QTest::newRow("plain") << QStringLiteral("The Coconut Drifters - Low Tide Lullaby")
                           << QByteArray("StreamTitle='The Coconut Drifters - Low Tide Lullaby';");
    QTest::newRow("apostrophes") << QStringLiteral("Rock 'n' Roll Reef - Don't Stop")
                                 << QByteArray("StreamTitle='Rock 'n' Roll Reef - Don't Stop';");
    QTest::newRow("outside ASCII, in UTF-8")
        << QStringLiteral("Café Hibiscus - Mañana")
        << QByteArray("StreamTitle='Caf\xc3\xa9 Hibiscus - Ma\xc3\xb1"
                      "ana';");
    QTest::newRow("empty") << QString() << QByteArray("StreamTitle='';");
    // 16 bytes exactly fill one unit: no padding.
    QTest::newRow("one whole unit") << QStringLiteral("A") << QByteArray("StreamTitle='A';");
    // A block holds 4080 bytes; a two-byte letter is never split.
    QTest::newRow("too long, cut between letters")
        << QString(3000, QChar(0xE9))
        << "StreamTitle='" + QString(2032, QChar(0xE9)).toUtf8() + "';";
}

void DemoStationTest::icyTitleBlock()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, text);

    const QByteArray block = demostation::icyTitleBlock(title);
    // The length byte counts 16-byte units, the block is exactly that long, and the padding after
    // the text is under one unit. In the too-long row, the 15 bytes of StreamTitle framing leave
    // 4065 of 4080 bytes. That fits 2032 two-byte letters plus one NUL of padding.
    QCOMPARE(block.size(), 1 + 16 * static_cast<unsigned char>(block[0]));
    QVERIFY(block.size() - 1 - text.size() < 16);
    QCOMPARE(block.mid(1, text.size()), text);
    // Everything after the text must be NUL.
    QCOMPARE(block.mid(1 + text.size()), QByteArray(block.size() - 1 - text.size(), '\0'));
}

void DemoStationTest::icyInterleaving_data()
{
    QTest::addColumn<QList<int>>("chunks");        // sizes of the audio handed over in turn
    QTest::addColumn<QStringList>("titles");       // the title on air at each
    QTest::addColumn<QList<QByteArray>>("blocks"); // the texts read back, "" for an empty block

    // Every 100 bytes a block: the title first, then empty ones while it stays.
    const QString a = QStringLiteral("A - One");
    // 1000 audio bytes at interval 100 give ten blocks. Only the first names the title, since it
    // never changes.
    const QList<QByteArray> tenBlocks{"StreamTitle='A - One';", "", "", "", "", "", "", "", "", ""};
    QTest::newRow("one large chunk") << QList<int>{1000} << QStringList{a} << tenBlocks;
    QTest::newRow("frame by frame")
        << QList<int>{418, 417, 165} << QStringList{a, a, a} << tenBlocks;
    // A thousand one-byte chunks. The blocks must land at the same audio offsets however the audio
    // is split.
    QTest::newRow("byte by byte") << QList<int>(1000, 1) << QStringList(1000, a) << tenBlocks;
    QTest::newRow("less than one interval")
        << QList<int>{99} << QStringList{a} << QList<QByteArray>{};
    // The first 250 bytes under A put blocks at 100 (A) and 200 (empty). The block at 300 falls
    // inside the B chunk, so it names B; the one at 400 is empty, and at 500 A comes back.
    QTest::newRow("a change goes out with the next block")
        << QList<int>{250, 100, 100, 100}
        << QStringList{a, QStringLiteral("B - Two"), QStringLiteral("B - Two"), a}
        << QList<QByteArray>{"StreamTitle='A - One';", "", "StreamTitle='B - Two';", "",
                             "StreamTitle='A - One';"};
}

void DemoStationTest::icyInterleaving()
{
    QFETCH(QList<int>, chunks);
    QFETCH(QStringList, titles);
    QFETCH(QList<QByteArray>, blocks);

    const int interval = 100;
    IcyInterleaver interleaver(interval);
    QByteArray audio;
    QByteArray stream;
    for (int i = 0; i < chunks.size(); ++i) {
        // A different fill letter per chunk makes misplaced audio show up in the comparison.
        const QByteArray chunk(chunks[i], char('a' + i % 26));
        stream += interleaver.wrap(chunk, titles[i]);
        audio += chunk;
    }

    const Deinterleaved got = deinterleave(stream, interval);
    QCOMPARE(got.audio, audio);
    QCOMPARE(got.blocks, blocks);
}

void DemoStationTest::conditionalRequests_data()
{
    QTest::addColumn<QByteArray>("ifNoneMatch"); // "TAG" stands for the document's own tag
    QTest::addColumn<QByteArray>("ifModifiedSince");
    QTest::addColumn<bool>("notModified");

    // The document was last changed at 12:00:00.400 on 1 June 2024.
    const QByteArray sameSecond = "Sat, 01 Jun 2024 12:00:00 GMT";
    // A tag matches alone, inside a list, with the weak W/ prefix, or through "*". A present
    // If-None-Match decides even when the date would match. Dates compare at whole seconds, and
    // one that is not an HTTP date is ignored.
    QTest::newRow("its tag") << QByteArray("TAG") << QByteArray() << true;
    QTest::newRow("another tag") << QByteArray("\"0123\"") << QByteArray() << false;
    QTest::newRow("its tag in a list") << QByteArray("\"0123\", TAG") << QByteArray() << true;
    QTest::newRow("its tag, weak") << QByteArray("W/TAG") << QByteArray() << true;
    QTest::newRow("any tag") << QByteArray("*") << QByteArray() << true;
    QTest::newRow("a tag decides over a date") << QByteArray("\"0123\"") << sameSecond << false;
    QTest::newRow("its date") << QByteArray() << sameSecond << true;
    QTest::newRow("a later date") << QByteArray() << QByteArray("Sat, 01 Jun 2024 12:30:00 GMT")
                                  << true;
    QTest::newRow("an earlier date")
        << QByteArray() << QByteArray("Sat, 01 Jun 2024 11:59:59 GMT") << false;
    QTest::newRow("a date that cannot be read")
        << QByteArray() << QByteArray("2024-06-01T12:00:00Z") << false;
    QTest::newRow("neither") << QByteArray() << QByteArray() << false;
}

void DemoStationTest::conditionalRequests()
{
    QFETCH(QByteArray, ifNoneMatch);
    QFETCH(QByteArray, ifModifiedSince);
    QFETCH(bool, notModified);

    const QDateTime noon(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());
    DocumentVersions versions;
    // 400 ms past noon. Last-Modified drops the milliseconds and gives the noon second.
    versions.update("{\"a\":1}", noon.addMSecs(400));
    // The same document later changes nothing.
    versions.update("{\"a\":1}", noon.addSecs(5));
    QCOMPARE(versions.lastModified(), QByteArray("Sat, 01 Jun 2024 12:00:00 GMT"));
    QVERIFY(versions.etag().startsWith('"') && versions.etag().endsWith('"'));

    // Puts the real tag in place of the placeholder in each row.
    ifNoneMatch.replace("TAG", versions.etag());
    QCOMPARE(versions.notModified(ifNoneMatch, ifModifiedSince), notModified);
}

void DemoStationTest::versionsWithinOneSecond()
{
    // Two versions in one second share a date: the date can then not tell them apart, so only
    // the tag earns a 304 until a version has a second of its own.
    const QDateTime noon(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());
    const QByteArray date = "Sat, 01 Jun 2024 12:00:00 GMT";
    DocumentVersions versions;
    versions.update("one", noon.addMSecs(100));
    const QByteArray firstTag = versions.etag();
    // After the first version, a request carrying its own second is answered 304.
    QVERIFY(versions.notModified({}, date));

    versions.update("two", noon.addMSecs(900));
    QCOMPARE(versions.lastModified(), date);
    QVERIFY(versions.etag() != firstTag);
    QVERIFY(!versions.notModified(firstTag, {}));
    QVERIFY(versions.notModified(versions.etag(), {}));
    QVERIFY(!versions.notModified({}, date));

    versions.update("three", noon.addMSecs(1200));
    // 1200 ms crosses into the next second, so the old date no longer matches.
    QCOMPARE(versions.lastModified(), QByteArray("Sat, 01 Jun 2024 12:00:01 GMT"));
    QVERIFY(!versions.notModified({}, date));
    QVERIFY(versions.notModified({}, versions.lastModified()));
}

// Runs the tests under a QCoreApplication. The moc include is needed because DemoStationTest
// declares Q_OBJECT in this .cpp.
QTEST_GUILESS_MAIN(DemoStationTest)
#include "tst_demostation.moc"
