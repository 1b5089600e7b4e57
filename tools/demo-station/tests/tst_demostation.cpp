#include "Backlog.h"
#include "Routing.h"
#include "StatusDocument.h"
#include "ToneSource.h"
#include "TrackSchedule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <vector>

using namespace demostation;

Q_DECLARE_METATYPE(demostation::RouteKind)

namespace {

// Zero crossings per second, halved: the frequency of a clean tone.
double estimateHz(const std::vector<qint16>& interleaved, qint64 fromFrame, qint64 toFrame)
{
    int crossings = 0;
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
};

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
    QCOMPARE(source.position(), qint64(2 * ToneSource::kSampleRate));

    const auto tracks = demoTracks();
    const qint64 second = ToneSource::kSampleRate;
    QVERIFY(qAbs(estimateHz(samples, 0, second) - tracks[0].toneHz) < 3);
    QVERIFY(qAbs(estimateHz(samples, second, 2 * second) - tracks[1].toneHz) < 3);
}

void DemoStationTest::playListIsTellableApart()
{
    // End-to-end checks tell tracks apart by ear-level frequency estimates and by the title split
    // at " - ", so neighbouring tones stay well apart and every title splits in two.
    const auto tracks = demoTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        QCOMPARE(tracks[i].title().count(QStringLiteral(" - ")), 1);
        for (std::size_t j = i + 1; j < tracks.size(); ++j)
            QVERIFY2(qAbs(tracks[i].toneHz - tracks[j].toneHz) > tracks[i].toneHz / 10,
                     qPrintable(tracks[j].title()));
    }
}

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
    QCOMPARE(backlog.frames(), expected);
    QCOMPARE(backlog.bytes(), bytes);
}

QTEST_GUILESS_MAIN(DemoStationTest)
#include "tst_demostation.moc"
