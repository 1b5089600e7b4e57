/*
 * Checks how Track::fromResponse turns an HTTP result into a track record and how
 * trackFromStreamTitle reads a title sent inside the stream. Both split a title at the separator "
 * - " into artist and title. A status document yields a record only if it is an object whose
 * current_track is an object with a string title. Any other shape, or a failed request, gives a
 * null record. The respond helper requires fromResponse to call its completion exactly once, so
 * every response case also checks that promise.
 */
#include "station/Track.h"

#include "station/StreamTitle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TrackTest : public QObject
{
    Q_OBJECT

  private slots:
    void splitsStatusTitle_data();
    void splitsStatusTitle();
    void readsDocumentShapes_data();
    void readsDocumentShapes();
    void failedRequestYieldsNothing();
    void readsStreamTitles_data();
    void readsStreamTitles();
};

namespace {

QJsonObject documentWithTitle(const QString& statusTitle)
{
    // The smallest status document that yields a record, carrying the given title.
    return QJsonObject{{"current_track", QJsonObject{{"title", statusTitle}}}};
}

// Runs fromResponse and checks its one promise about the completion.
std::shared_ptr<const Track> respond(const HttpResult& result)
{
    int calls = 0;
    std::shared_ptr<const Track> record;
    Track::fromResponse(result, [&](std::shared_ptr<const Track> r) {
        ++calls;
        record = std::move(r);
    });
    // qFatal stops the whole run, since a missing or repeated completion leaves no single result
    // for a row to compare.
    if (calls != 1)
        qFatal("fromResponse called its completion %d times", calls);
    return record;
}

} // namespace

void TrackTest::splitsStatusTitle_data()
{
    QTest::addColumn<QString>("statusTitle");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");

    // The artist is the text before the first " - " and the title the text after the last. With no
    // separator, both are the whole string.
    QTest::newRow("artist and song") << "Artist - Song"
                                     << "Artist"
                                     << "Song";
    QTest::newRow("no separator") << "Jingle"
                                  << "Jingle"
                                  << "Jingle";
    QTest::newRow("middle piece dropped") << "A - B - C"
                                          << "A"
                                          << "C";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("empty song") << "Artist - "
                                << "Artist"
                                << "";
    QTest::newRow("empty artist") << " - Song"
                                  << ""
                                  << "Song";
    // Only space, hyphen, space separates. A bare hyphen or an en dash leaves the text whole.
    QTest::newRow("hyphen without spaces") << "A-B"
                                           << "A-B"
                                           << "A-B";
    QTest::newRow("en dash") << "A \u2013 B"
                             << "A \u2013 B"
                             << "A \u2013 B";
    // The last separator may not overlap the first. In "x - - y" the second " - " shares a space
    // with the first, so only the first counts and the title is "- y".
    QTest::newRow("no overlap") << "x - - y"
                                << "x"
                                << "- y";
    // Exactly one space on each side is consumed, and any extra spaces stay with the artist and
    // title.
    QTest::newRow("two spaces each side") << "A  -  B"
                                          << "A "
                                          << " B";
    // A lone separator still gives a record, with an empty artist and title.
    QTest::newRow("only the separator") << " - "
                                        << ""
                                        << "";
    // Shown as written, never reordered: the title on screen is the one on air.
    QTest::newRow("right-to-left override") << "Artist - \u202Egnos\u202C"
                                            << "Artist"
                                            << "gnos";
    QTest::newRow("isolates") << "\u2067Artist\u2069 - \u2066Song\u2068\u2069"
                              << "Artist"
                              << "Song";
    // Embedding, override and isolate controls are removed before splitting, so a separator broken
    // up by them is still found.
    QTest::newRow("embeddings inside the separator") << "A \u202A-\u202B B"
                                                     << "A"
                                                     << "B";
    // Left-to-right and right-to-left marks are not removed and stay where they were.
    QTest::newRow("marks stay") << "\u200FA - B\u200E"
                                << "\u200FA"
                                << "B\u200E";
}

void TrackTest::splitsStatusTitle()
{
    QFETCH(QString, statusTitle);
    QFETCH(QString, artist);
    QFETCH(QString, title);

    const auto record = respond(QJsonValue(documentWithTitle(statusTitle)));
    QVERIFY(record);
    // Both fields are set optionals: an empty string is a value, not nullopt.
    QCOMPARE(record->artist(), std::optional<QString>(artist));
    QCOMPARE(record->title(), std::optional<QString>(title));
}

void TrackTest::readsDocumentShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("yieldsRecord");

    QTest::newRow("extra members at both levels")
        << QByteArray(R"({"listeners":3,"current_track":{"title":"A - B","artwork":null},"x":[1]})")
        << true;
    QTest::newRow("current_track missing") << QByteArray(R"({"title":"A - B"})") << false;
    QTest::newRow("current_track null") << QByteArray(R"({"current_track":null})") << false;
    QTest::newRow("current_track string") << QByteArray(R"({"current_track":"A - B"})") << false;
    QTest::newRow("current_track array")
        << QByteArray(R"({"current_track":[{"title":"A - B"}]})") << false;
    QTest::newRow("title missing") << QByteArray(R"({"current_track":{"name":"A - B"}})") << false;
    QTest::newRow("title null") << QByteArray(R"({"current_track":{"title":null}})") << false;
    QTest::newRow("title number") << QByteArray(R"({"current_track":{"title":42}})") << false;
    QTest::newRow("title boolean") << QByteArray(R"({"current_track":{"title":true}})") << false;
    QTest::newRow("title object") << QByteArray(R"({"current_track":{"title":{"a":"b"}}})")
                                  << false;
    // Member names must match exactly, case included.
    QTest::newRow("other capitals")
        << QByteArray(R"({"Current_Track":{"title":"A - B"}})") << false;
    QTest::newRow("title other capitals")
        << QByteArray(R"({"current_track":{"Title":"A - B"}})") << false;
    QTest::newRow("top-level array")
        << QByteArray(R"([{"current_track":{"title":"A - B"}}])") << false;
    QTest::newRow("top-level string") << QByteArray(R"("A - B")") << false;
    QTest::newRow("top-level number") << QByteArray("7") << false;
    QTest::newRow("top-level null") << QByteArray("null") << false;
}

void TrackTest::readsDocumentShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, yieldsRecord);

    // Wrapped so that scalars decode too, as the HTTP client decodes them.
    const QJsonValue value = QJsonDocument::fromJson("[" + body + "]").array().first();
    // Makes sure the body parsed, so a row expecting no record cannot pass just because its JSON
    // was malformed.
    QVERIFY(!value.isUndefined());
    QCOMPARE(respond(value) != nullptr, yieldsRecord);
}

void TrackTest::failedRequestYieldsNothing()
{
    QVERIFY(!respond(HttpFailure{QStringLiteral("connection refused")}));
    // An empty failure message also gives no record.
    QVERIFY(!respond(HttpFailure{}));
}

void TrackTest::readsStreamTitles_data()
{
    // An in-band title as the station sent it; expected: whether it gives a record, and its
    // artist and title.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");

    // Exactly at the cap: kMaxStreamTitleBytes - 3 ASCII bytes, then a space, then U+00E9 taking
    // two bytes in UTF-8. The total is the cap while the QString holds one character fewer. One
    // more U+00E9 puts it two bytes over.
    const QString atTheCap = QString(kMaxStreamTitleBytes - 3, u'x') + QStringLiteral(" \u00E9");
    QTest::newRow("artist and song") << "Artist - Song" << true << "Artist"
                                     << "Song";
    QTest::newRow("no separator") << "Jingle" << true << "Jingle"
                                  << "Jingle";
    QTest::newRow("split as the status title") << "x - - y" << true << "x"
                                               << "- y";
    QTest::newRow("empty song, kept") << "Artist - " << true << "Artist"
                                      << "";
    // Markup is kept as plain text and not interpreted.
    QTest::newRow("markup kept as text") << "<b>A</b> - B&amp;" << true << "<b>A</b>"
                                         << "B&amp;";
    // Unlike a status title, an empty, blank or bare-separator stream title gives no record.
    QTest::newRow("empty") << "" << false << ""
                           << "";
    QTest::newRow("blank") << "   " << false << ""
                           << "";
    QTest::newRow("bare separator") << " - " << false << ""
                                    << "";
    QTest::newRow("at the cap") << atTheCap << true << atTheCap << atTheCap;
    QTest::newRow("past the cap, counted in UTF-8")
        << atTheCap + QStringLiteral("\u00E9") << false << ""
        << "";
}

void TrackTest::readsStreamTitles()
{
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(QString, artist);
    QFETCH(QString, title);

    const auto record = trackFromStreamTitle(text);
    QCOMPARE(bool(record), shown);
    // A row expecting no record ends here, and its artist and title columns go unused.
    if (!record)
        return;
    QCOMPARE(record->artist(), std::optional<QString>(artist));
    QCOMPARE(record->title(), std::optional<QString>(title));
}

QTEST_GUILESS_MAIN(TrackTest)
#include "TrackTest.moc"
