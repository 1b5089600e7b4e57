/*
 * Tests the appcast reader and the step that turns its items into an update-check result.
 * parses_data wraps item markup with feed() and describes the expected items with item(). parses
 * runs parseAppcast on each row and checks the items exactly, plus the error as a substring.
 * evaluates_data builds AppcastParseResult values by hand and pairs them with a current version.
 * evaluates checks the kind and the echoed current version, and then either the offered version or
 * the failure reason, depending on the expected kind.
 */
#include "platform/update/Appcast.h"

#include "platform/update/UpdateCheck.h"

#include <QTest>

using Items = QList<AppcastItem>;
using Kind = UpdateCheckResult::Kind;

class AppcastTest : public QObject
{
    Q_OBJECT

  private slots:
    void parses_data();
    void parses();
    void evaluates_data();
    void evaluates();
};

namespace {

// Wraps item markup in an RSS 2.0 channel whose root declares the sparkle prefix, so rows write
// only their items. An empty argument gives a channel with no items, as the "no items" row uses.
QByteArray feed(const QByteArray& items)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Palmora</title><link>https://palmora.example/</link>)" +
           items + "</channel></rss>\n";
}

// Fills the expected item in the order version, title, notes URL, link URL. When notes is empty
// the link stands in for it, so item("1.2", page) expects notes == page for a feed without a
// releaseNotesLink.
AppcastItem item(const QString& version,
                 const QString& link = {},
                 const QString& notes = {},
                 const QString& title = {})
{
    return {version, title, QUrl(notes.isEmpty() ? link : notes), QUrl(link)};
}

} // namespace

void AppcastTest::parses_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("error"); // a part of the reason; empty when the feed is read

    const QString page = "https://palmora.example/download";
    const QString notes = "https://palmora.example/notes/1.2.html";

    // The version comes from the enclosure's sparkle:version attribute, and the link and title
    // from the item's own children.
    QTest::newRow("enclosure version, link, title")
        << feed(R"(<item><title>Palmora 1.2</title><link>https://palmora.example/download</link>
            <enclosure url="https://palmora.example/palmora-1.2.tar.gz" sparkle:version="1.2"
            length="1" type="application/octet-stream"/></item>)")
        << Items{item("1.2", page, {}, "Palmora 1.2")} << "";
    // The short version string wins over the build number: 1207 and 1.2 give 1.2.
    QTest::newRow("short version string is what people see")
        << feed(R"(<item><enclosure sparkle:version="1207" sparkle:shortVersionString="1.2"/>
            </item>)")
        << Items{item("1.2")} << "";
    QTest::newRow("version element")
        << feed("<item><sparkle:version>1.3</sparkle:version></item>") << Items{item("1.3")} << "";
    // The element form follows the same preference as the attribute form, and its text is trimmed:
    // " 1.4 " becomes "1.4".
    QTest::newRow("short version element over the version element")
        << feed("<item><sparkle:version>88</sparkle:version>"
                "<sparkle:shortVersionString> 1.4 </sparkle:shortVersionString></item>")
        << Items{item("1.4")} << "";
    QTest::newRow("release notes link")
        << feed(
               R"(<item><sparkle:version>1.2</sparkle:version><link>https://palmora.example/download</link>
            <sparkle:releaseNotesLink>https://palmora.example/notes/1.2.html</sparkle:releaseNotesLink>
            </item>)")
        << Items{item("1.2", page, notes)} << "";
    // The attribute is matched by namespace URI, not by prefix, so su:version counts as the
    // sparkle version.
    QTest::newRow("another prefix for the same namespace")
        << feed(R"(<item xmlns:su="http://www.andymatuschak.org/xml-namespaces/sparkle">
            <enclosure su:version="2.0"/></item>)")
        << Items{item("2.0")} << "";
    // CDATA text is taken as it stands, and &amp; is unescaped, so both links end up as
    // "?a=1&b=2".
    QTest::newRow("escaped and CDATA links")
        << feed("<item><sparkle:version>1</sparkle:version>"
                "<link><![CDATA[https://palmora.example/d?a=1&b=2]]></link>"
                "<sparkle:releaseNotesLink>https://palmora.example/n?a=1&amp;b=2"
                "</sparkle:releaseNotesLink></item>")
        << Items{item("1", "https://palmora.example/d?a=1&b=2",
                      "https://palmora.example/n?a=1&b=2")}
        << "";
    // The title-only item has no version, and the enclosure's unprefixed version attribute is not
    // the sparkle one, so 9.0 is dropped too. The items that remain keep feed order (1.1 before
    // 1.0) and are not sorted.
    QTest::newRow("items without a version are skipped, order kept")
        << feed(R"(<item><title>news</title></item>
            <item><enclosure sparkle:version="1.1"/></item>
            <item><enclosure version="9.0"/></item>
            <item><enclosure sparkle:version="1.0"/></item>)")
        << Items{item("1.1"), item("1.0")} << "";
    // Only direct enclosure children of the item count, so 9.9 inside sparkle:deltas is ignored.
    // The CDATA markup in the description is not read as elements.
    QTest::newRow("nested enclosures are not the item's")
        << feed(R"(<item><sparkle:deltas><enclosure sparkle:version="9.9"/></sparkle:deltas>
            <description><![CDATA[<p>Fixes</p>]]></description>
            <enclosure sparkle:version="1.5"/></item>)")
        << Items{item("1.5")} << "";
    // An enclosure without a version is passed over, and the first one that has a version decides:
    // 1.6, not 1.7.
    QTest::newRow("the first enclosure with a version speaks")
        << feed(R"(<item><enclosure url="x"/><enclosure sparkle:version="1.6"/>
            <enclosure sparkle:version="1.7"/></item>)")
        << Items{item("1.6")} << "";
    // A well-formed feed that yields no versioned item is an error, not an empty success.
    QTest::newRow("no versions at all")
        << feed("<item><title>Palmora</title></item>") << Items{} << "lists no versions";
    QTest::newRow("no items") << feed("") << Items{} << "lists no versions";
    // Input of whitespace only counts as empty.
    QTest::newRow("empty") << QByteArray(" \n") << Items{} << "empty";
    // Well-formed XML whose root is not rss is rejected with its own reason, separate from parse
    // errors.
    QTest::newRow("not RSS") << QByteArray("<feed><entry/></feed>") << Items{} << "not an RSS feed";
    QTest::newRow("HTML") << QByteArray("<html><body>Not found</body></html>") << Items{}
                          << "not an RSS feed";
    QTest::newRow("JSON") << QByteArray(R"({"version":"1.2"})") << Items{} << "well-formed";
    QTest::newRow("unclosed element")
        << QByteArray("<rss><channel><item><sparkle:version>1.2</item></channel></rss>") << Items{}
        << "well-formed";
    // Without feed() the sparkle prefix is never declared, and that is reported as a
    // well-formedness error.
    QTest::newRow("undeclared prefix")
        << QByteArray("<rss><channel><item><sparkle:version>1.2</sparkle:version></item>"
                      "</channel></rss>")
        << Items{} << "well-formed";
    // Truncating to 150 bytes leaves elements open, which is reported as an early end rather than
    // as malformed XML.
    QTest::newRow("cut short")
        << feed("<item><enclosure sparkle:version=\"1.2\"/></item>").left(150) << Items{}
        << "ends too early";
    // A second root element after the closing rss tag makes the document ill-formed.
    QTest::newRow("trailing garbage")
        << feed("<item><sparkle:version>1</sparkle:version></item>") + "<rss/>" << Items{}
        << "well-formed";
    // Any DTD is refused, even one with only internal entities. Here b would expand to 100
    // characters (10 × 10), but the rejection means it is never expanded.
    QTest::newRow("internal entities")
        << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE rss [<!ENTITY a "aaaaaaaaaa">
            <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
            <rss><channel><item><title>&b;</title></item></channel></rss>)")
        << Items{} << "DTD";
    // The external entity is refused for the DTD itself, so its system value never becomes a
    // version.
    QTest::newRow("external entity") << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE rss [
            <!ENTITY v SYSTEM "http://127.0.0.1:1/version">]>
            <rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
            <item><sparkle:version>&v;</sparkle:version></item></channel></rss>)")
                                     << Items{} << "DTD";
    // Without a DTD, a reference to an entity that was never declared is a well-formedness error.
    QTest::newRow("undeclared entity")
        << feed("<item><sparkle:version>&v;</sparkle:version></item>") << Items{} << "well-formed";
}

// Failing rows also require an empty item list. On a mismatch, the actual error is printed.
void AppcastTest::parses()
{
    QFETCH(QByteArray, xml);
    QFETCH(Items, items);
    QFETCH(QString, error);

    const AppcastParseResult result = parseAppcast(xml);
    QCOMPARE(result.items, items);
    // An expected empty reason means the parse must report no error at all.
    if (error.isEmpty())
        QCOMPARE(result.error, QString());
    else
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
}

void AppcastTest::evaluates_data()
{
    QTest::addColumn<AppcastParseResult>("feed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("newest"); // the version offered, or the reason of a failure

    // 1.2 is above the current 1.1, so it is offered.
    QTest::newRow("newer") << AppcastParseResult{{item("1.2"), item("1.1")}, {}} << "1.1"
                           << Kind::NewerVersion << "1.2";
    // The highest version wins regardless of position. 1.10 is numerically above 1.9, so the
    // second item is offered.
    QTest::newRow("newest is not first")
        << AppcastParseResult{{item("1.9"), item("1.10"), item("1.2")}, {}} << "1.0"
        << Kind::NewerVersion << "1.10";
    // 1.2.0 compares equal to 1.2, and an up-to-date result is expected to carry an empty newest
    // version.
    QTest::newRow("same version") << AppcastParseResult{{item("1.2.0")}, {}} << "1.2"
                                  << Kind::UpToDate << "";
    // A feed older than the running version yields UpToDate, never a downgrade.
    QTest::newRow("feed behind us")
        << AppcastParseResult{{item("1.1")}, {}} << "1.2" << Kind::UpToDate << "";
    // A pre-release above the current version is still offered.
    QTest::newRow("pre-release of the next")
        << AppcastParseResult{{item("1.3b1")}, {}} << "1.2" << Kind::NewerVersion << "1.3b1";
    // A parse error passes through unchanged as the failure reason.
    QTest::newRow("feed error") << AppcastParseResult{{}, "the feed is empty"} << "1.2"
                                << Kind::Failed << "the feed is empty";
}

void AppcastTest::evaluates()
{
    QFETCH(AppcastParseResult, feed);
    QFETCH(QString, current);
    QFETCH(Kind, kind);
    QFETCH(QString, newest);

    const UpdateCheckResult result = evaluateAppcast(feed, current);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.currentVersion, current);
    // The expected kind picks the compared field: the reason for Failed, the offered version
    // otherwise.
    QCOMPARE(kind == Kind::Failed ? result.reason : result.newest.version, newest);
}

QTEST_GUILESS_MAIN(AppcastTest)
#include "AppcastTest.moc"
