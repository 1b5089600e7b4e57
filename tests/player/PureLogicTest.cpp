/*
 * Table-driven checks of the free functions behind the player screen: decodeMediaKey and
 * isPlayPauseKeyDown split a 32-bit word, backoffStep and spreadWait turn an outage length and a
 * draw into a wait, Backoff chains those waits over repeated attempts, percentEncodeShare and
 * buildShareLinks form share URLs, and upperCased and sameText handle labels. Each _data method
 * fills a QTest table whose rows the same-named test reads with QFETCH, so column names and types
 * must match within each pair. The only state carried across iterations is in the spread test,
 * where one seeded generator feeds every Backoff.
 */
#include "player/Backoff.h"
#include "player/MediaKey.h"
#include "player/ShareLinks.h"
#include "player/TextCase.h"

#include <QMap>
#include <QTest>
#include <QUrl>
#include <random>

using namespace std::chrono_literals;

// The pure pieces of the player screen: media-key words, the reconnection schedule, the share
// encoding and links, and the label casing.
class PureLogicTest : public QObject
{
    Q_OBJECT

  private slots:
    void decodesMediaKeys_data();
    void decodesMediaKeys();
    void backoffSchedule_data();
    void backoffSchedule();
    void backoffSpreadsPlayersDroppedTogether();
    void percentEncodes_data();
    void percentEncodes();
    void buildsShareLinks();
    void refusesLinksThatCannotBeFormed_data();
    void refusesLinksThatCannotBeFormed();
    void upperCases_data();
    void upperCases();
    void comparesCanonicallyEquivalentTitles();
};

void PureLogicTest::decodesMediaKeys_data()
{
    QTest::addColumn<qint32>("data1");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("keyState");
    QTest::addColumn<bool>("toggles");

    // keyCode is the top 16 bits of data1 and keyState the byte below them, e.g. 0x00100A00 gives
    // 0x0010 = 16 and 0x0A. Only code 16 with state 0x0A counts as play/pause down.
    QTest::newRow("play/pause down") << qint32(0x00100A00) << 16 << 0x0A << true;
    QTest::newRow("play/pause down, repeat") << qint32(0x00100A01) << 16 << 0x0A << true;
    QTest::newRow("play/pause up") << qint32(0x00100B00) << 16 << 0x0B << false;
    QTest::newRow("next down") << qint32(0x00110A00) << 17 << 0x0A << false;
    QTest::newRow("previous down") << qint32(0x00120A00) << 18 << 0x0A << false;
    // The lowest byte takes no part: 0xFF there still decodes and toggles like 0x00.
    QTest::newRow("low byte ignored") << qint32(0x00100AFF) << 16 << 0x0A << true;
    QTest::newRow("zero") << qint32(0) << 0 << 0 << false;
    // As a qint32 this word is negative, yet keyCode must be 0x8010, so decoding must not
    // sign-extend; it does not toggle because the code is not 16.
    QTest::newRow("sign bit in key code") << qint32(0x80100A00) << 0x8010 << 0x0A << false;
    // -1 must yield 0xFFFF and 0xFF, again read as unsigned fields.
    QTest::newRow("all ones") << qint32(-1) << 0xFFFF << 0xFF << false;
}

void PureLogicTest::decodesMediaKeys()
{
    QFETCH(qint32, data1);
    QFETCH(int, keyCode);
    QFETCH(int, keyState);
    QFETCH(bool, toggles);

    const MediaKey key = decodeMediaKey(data1);
    QCOMPARE(key.keyCode, keyCode);
    QCOMPARE(key.keyState, keyState);
    QCOMPARE(isPlayPauseKeyDown(data1), toggles);
}

void PureLogicTest::backoffSchedule_data()
{
    QTest::addColumn<qint64>("outageMs");
    QTest::addColumn<bool>("persistent");
    QTest::addColumn<double>("draw");
    QTest::addColumn<qint64>("expectedMs");

    // The wait runs linearly from half the step at draw 0 to the whole step at draw 1. The step is
    // 2 s for outages up to 10 s, then outage squared over 50 s: at 15 s, 225/50 = 4.5 s; at 21 s,
    // 441/50 = 8.82 s, and draw 0.5 gives 0.75 × 8820 = 6615 ms.
    QTest::newRow("first, shortest draw: half the step") << 0LL << false << 0.0 << 1000LL;
    QTest::newRow("first, longest draw: the whole step") << 0LL << false << 1.0 << 2000LL;
    QTest::newRow("a few seconds in: still the first step") << 5000LL << false << 0.5 << 1500LL;
    QTest::newRow("ten seconds in: the first step still") << 10000LL << false << 1.0 << 2000LL;
    QTest::newRow("then the square of the outage over 50 s") << 15000LL << false << 1.0 << 4500LL;
    QTest::newRow("twenty seconds in") << 21000LL << false << 0.5 << 6615LL;
    // The 30 s cap is reached when the outage squared over 50 s equals 30 s, at about 38.7 s.
    QTest::newRow("the cap from some 39 s on") << 40000LL << false << 1.0 << 30000LL;
    QTest::newRow("capped at 30 s") << 600000LL << false << 1.0 << 30000LL;
    QTest::newRow("half the cap at the shortest") << 600000LL << false << 0.0 << 15000LL;
    // persistent keeps the same 2 s start and the same growth but raises the cap to 60 s.
    QTest::newRow("rarely mended: first within seconds") << 0LL << true << 0.0 << 1000LL;
    QTest::newRow("rarely mended: the same growth") << 21000LL << true << 0.5 << 6615LL;
    QTest::newRow("rarely mended: capped at a minute") << 600000LL << true << 1.0 << 60000LL;
    // Draws outside 0 to 1 behave as the nearer end: 7.0 as 1.0, -1.0 as 0.0.
    QTest::newRow("a draw out of range is clamped") << 0LL << false << 7.0 << 2000LL;
    QTest::newRow("a negative draw is clamped") << 0LL << false << -1.0 << 1000LL;
}

void PureLogicTest::backoffSchedule()
{
    QFETCH(qint64, outageMs);
    QFETCH(bool, persistent);
    QFETCH(double, draw);
    QFETCH(qint64, expectedMs);
    const auto step = backoffStep(std::chrono::milliseconds(outageMs), persistent);
    QCOMPARE(qint64(spreadWait(step, draw).count()), expectedMs);
}

void PureLogicTest::backoffSpreadsPlayersDroppedTogether()
{
    // Ten thousand players lose the station at the same moment; it is back a minute later. Each
    // comes back with its first attempt after that: none of the seconds after the return may
    // carry a wave of them, and none may wait past the longest step.
    constexpr int kPlayers = 10000;
    constexpr std::chrono::milliseconds kOutage = 60s;
    // A fixed seed makes the spread, and so the peak checked below, the same on every run.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    QMap<qint64, int> backInSecond;
    std::chrono::milliseconds latest(0);
    for (int player = 0; player < kPlayers; ++player) {
        // Every player owns its own Backoff, but all of them read one shared generator through the
        // captured lambda, so their draws differ.
        Backoff backoff([&] { return uniform(generator); });
        std::chrono::milliseconds now(0);
        // now sums the waits, so the loop stops at the first attempt at or after the station's
        // return.
        while (now < kOutage)
            now += backoff.next(false);
        // duration_cast truncates, so 0 to 999 ms after the return fall into second 0.
        ++backInSecond[std::chrono::duration_cast<std::chrono::seconds>(now - kOutage).count()];
        latest = std::max(latest, now - kOutage);
    }
    int peak = 0;
    for (int count : std::as_const(backInSecond))
        peak = std::max(peak, count);
    // No single second may hold more than a tenth of the players (1000), and no one may wait past
    // the 30 s cap that applies without persistent.
    QVERIFY2(peak <= kPlayers / 10, QByteArray::number(peak));
    QVERIFY2(latest <= 30s, QByteArray::number(qint64(latest.count())));
}

void PureLogicTest::percentEncodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");

    // Space, ampersand and plus become %20, %26 and %2B; non-ASCII text is encoded as UTF-8 bytes,
    // as é becomes %C3%A9.
    QTest::newRow("ampersand and spaces") << "Rock & Roll"
                                          << "Rock%20%26%20Roll";
    QTest::newRow("plus") << "A+B"
                          << "A%2BB";
    QTest::newRow("accent") << "Caf\u00E9"
                            << "Caf%C3%A9";
    QTest::newRow("share text")
        << QString::fromUtf8("Now Playing: Rock & Roll - A+B on @palmora \xF0\x9F\x8C\xB4")
        << "Now%20Playing%3A%20Rock%20%26%20Roll%20-%20A%2BB%20on%20%40palmora%20%F0%9F%8C%B4";
    // Each of these twenty characters is encoded, the percent sign itself included as %25.
    QTest::newRow("all twenty") << " \"#%/:<>?@[\\]^`{|}&+"
                                << "%20%22%23%25%2F%3A%3C%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D%26%2B";
    // These marks pass through unchanged.
    QTest::newRow("marks left alone") << "!$'()*,-.;=_~"
                                      << "!$'()*,-.;=_~";
    // Control characters pass through percentEncodeShare unchanged; buildShareLinks is what
    // refuses titles containing them.
    QTest::newRow("control characters pass") << "a\tb\x01"
                                             << "a\tb\x01";
    QTest::newRow("empty") << ""
                           << "";
}

void PureLogicTest::percentEncodes()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    // The result is an optional; every row here expects a value, never an empty optional.
    QCOMPARE(percentEncodeShare(text), std::optional<QString>(encoded));
}

void PureLogicTest::buildsShareLinks()
{
    const QString text =
        "Now%20Playing%3A%20Rock%20%26%20Roll%20-%20A%2BB%20on%20%40palmora%20%F0%9F%8C%B4";
    // The text reads "Now Playing: " followed by the first argument, " - " and the second, and the
    // site URL is encoded too. The app links append the site to the text after an encoded space,
    // while the web link passes it as a separate url parameter.
    const auto links = buildShareLinks("Rock & Roll", "A+B", "http://palmora.fm", "share.example");
    QVERIFY(links);
    QCOMPARE(links->tweetbot, "tweetbot:///post?text=" + text + "%20http%3A%2F%2Fpalmora.fm");
    QCOMPARE(links->twitter, "twitter:///post?message=" + text + "%20http%3A%2F%2Fpalmora.fm");
    QCOMPARE(links->web,
             "https://share.example/share?text=" + text + "&url=http%3A%2F%2Fpalmora.fm");

    // What the desktop receives is the link exactly as built.
    for (const QString& link : {links->tweetbot, links->twitter, links->web})
        QCOMPARE(QString::fromLatin1(QUrl(link, QUrl::StrictMode).toEncoded()), link);

    // An empty title still yields links, leaving two encoded spaces around the hyphen.
    const auto emptyTitle = buildShareLinks("", "Artist", "http://palmora.fm", "share.example");
    QVERIFY(emptyTitle);
    QVERIFY(emptyTitle->web.contains("Now%20Playing%3A%20%20-%20Artist"));
}

void PureLogicTest::refusesLinksThatCannotBeFormed_data()
{
    QTest::addColumn<QString>("title");

    // buildShareLinks returns an empty optional for C0 controls, newline, DEL and lone surrogates;
    // a lone surrogate has no UTF-8 form.
    QTest::newRow("control character") << "Bad\x01Song";
    QTest::newRow("newline") << "Two\nLines";
    QTest::newRow("delete") << "Del\x7F";
    QTest::newRow("unpaired high surrogate") << QString(QChar(0xD83C)) + "x";
    QTest::newRow("unpaired low surrogate") << "x" + QString(QChar(0xDF34));
}

void PureLogicTest::refusesLinksThatCannotBeFormed()
{
    QFETCH(QString, title);
    QVERIFY(!buildShareLinks(title, "Artist", "http://palmora.fm", "share.example"));
}

void PureLogicTest::upperCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    // The mapping is full Unicode uppercasing without locale: ß becomes SS and the fi ligature FI,
    // so the length grows, and i becomes plain I, not dotted İ.
    QTest::newRow("ascii") << "Artist - Song 42"
                           << "ARTIST - SONG 42";
    QTest::newRow("accents") << "Caf\u00E9 del Mar"
                             << "CAF\u00C9 DEL MAR";
    QTest::newRow("sharp s becomes two letters") << "Stra\u00DFe"
                                                 << "STRASSE";
    QTest::newRow("dotless and dotted i stay locale-free") << "istanbul"
                                                           << "ISTANBUL";
    QTest::newRow("ligature expands") << "\uFB01n"
                                      << "FIN";
    QTest::newRow("greek") << "\u03B1\u03B2\u03B3"
                           << "\u0391\u0392\u0393";
    QTest::newRow("emoji unchanged")
        << QString::fromUtf8("palm \xF0\x9F\x8C\xB4") << QString::fromUtf8("PALM \xF0\x9F\x8C\xB4");
}

void PureLogicTest::upperCases()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(upperCased(text), upper);
}

void PureLogicTest::comparesCanonicallyEquivalentTitles()
{
    // sameText treats precomposed é and e plus a combining acute as equal, but it ignores neither
    // accents nor case.
    QVERIFY(sameText("Caf\u00E9", "Cafe\u0301"));
    QVERIFY(!sameText("Cafe", "Caf\u00E9"));
    QVERIFY(!sameText("song", "Song"));
}

QTEST_GUILESS_MAIN(PureLogicTest)
#include "PureLogicTest.moc"
