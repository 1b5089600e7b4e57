/*
 * Table-driven checks of four free functions that turn history data into text: playedAtLabel
 * labels a play time relative to now in a given locale, trackLine joins artist and title into the
 * copied line, likedTracksCsv writes liked tracks as CSV bytes, and trackShopURL builds a search
 * address under a base URL. Each _data method fills the rows and the matching test method runs the
 * function once per row against the expected text.
 */
#include "history/LikedCsv.h"
#include "history/ShopLink.h"
#include "history/TimeLabel.h"
#include "history/TrackLine.h"

#include <QTest>
#include <QTimeZone>

// What the history shows and hands on as text: when a track played, the line that is copied, the
// CSV of liked tracks, and the shop's search for a track.
class HistoryTextsTest : public QObject
{
    Q_OBJECT

  private slots:
    void timeLabel_data();
    void timeLabel();
    void trackLine_data();
    void trackLine();
    void likedCsv_data();
    void likedCsv();
    void shopLink_data();
    void shopLink();
};

void HistoryTextsTest::timeLabel_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");

    // Without a time spec these are local times, so the rows hold in any zone the machine runs in.
    const auto at = [](int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    };
    const QDateTime evening = at(2026, 3, 15, 18, 0);
    // Same calendar day as now: the locale's short time only.
    QTest::newRow("today") << at(2026, 3, 15, 14, 32) << evening << "de_DE"
                           << "14:32";
    QTest::newRow("today, 12-hour clock") << at(2026, 3, 15, 14, 32) << evening << "en_US"
                                          << "2:32 PM";
    // Both times fall after midnight of the same day, so the label is a time, 24-hour in French.
    QTest::newRow("today, just after midnight")
        << at(2026, 3, 15, 0, 5) << at(2026, 3, 15, 0, 10) << "fr_FR"
        << "00:05";
    QTest::newRow("yesterday") << at(2026, 3, 14, 22, 10) << evening << "en_GB"
                               << "Yesterday 22:10";
    // Calendar days count, not 24 hours: one minute before midnight is already yesterday.
    QTest::newRow("yesterday, a minute ago")
        << at(2026, 3, 14, 23, 59) << at(2026, 3, 15, 0, 0) << "en_GB"
        << "Yesterday 23:59";
    // Yesterday is found across a change of month and year.
    QTest::newRow("yesterday, across the new year")
        << at(2025, 12, 31, 23, 0) << at(2026, 1, 1, 8, 0) << "en_US"
        << "Yesterday 11:00 PM";
    // Two or more days back: the locale's short date without a time, here day, month and two-digit
    // year.
    QTest::newRow("two days ago") << at(2026, 3, 13, 22, 10) << evening << "de_DE"
                                  << "13.03.26";
    QTest::newRow("two days ago, US") << at(2026, 3, 13, 22, 10) << evening << "en_US"
                                      << "3/13/26";
    // Older than a year uses the same short date form of the locale.
    QTest::newRow("last year") << at(2025, 3, 15, 14, 32) << evening << "es_ES"
                               << "15/3/25";
    // toUTC names the same moment, so the label is taken in local time and matches the first row.
    QTest::newRow("in UTC, shown in local time")
        << at(2026, 3, 15, 14, 32).toUTC() << evening << "de_DE"
        << "14:32";
}

void HistoryTextsTest::timeLabel()
{
    QFETCH(QDateTime, when);
    QFETCH(QDateTime, now);
    QFETCH(QString, locale);
    QFETCH(QString, label);

    QCOMPARE(playedAtLabel(when, now, QLocale(locale)), label);
}

void HistoryTextsTest::trackLine_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");

    // Artist and title joined by space, en dash, space, with the ampersand and accents kept as
    // they are.
    QTest::newRow("artist and title, as spelt")
        << "Kali & the Palms"
        << "Café del Mar" << QString::fromUtf8("Kali & the Palms – Café del Mar");
    // When artist and title are the same, the text shows once.
    QTest::newRow("status title without an artist") << "Jingle"
                                                    << "Jingle"
                                                    << "Jingle";
    // An empty part drops its separator as well.
    QTest::newRow("no artist") << ""
                               << "Song"
                               << "Song";
    QTest::newRow("no title") << "Artist"
                              << ""
                              << "Artist";
}

void HistoryTextsTest::trackLine()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, line);

    QCOMPARE(::trackLine(artist, title), line);
}

void HistoryTextsTest::likedCsv_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDateTime>("firstHeard");
    QTest::addColumn<QByteArray>("line"); // after the header line

    // A UTC time is written in ISO 8601 with a Z suffix.
    const QDateTime utc(QDate(2026, 3, 15), QTime(14, 32, 5), Qt::UTC);
    QTest::newRow("plain") << "Kali"
                           << "Palms" << utc << QByteArray("Kali,Palms,2026-03-15T14:32:05Z");
    // A fixed offset of 3600 seconds is written as +01:00, not converted to UTC.
    QTest::newRow("offset from UTC")
        << "Kali"
        << "Palms" << QDateTime(QDate(2026, 3, 15), QTime(15, 32, 5), QTimeZone(3600))
        << QByteArray("Kali,Palms,2026-03-15T15:32:05+01:00");
    // A field with a comma is quoted.
    QTest::newRow("comma") << "Earth, Wind"
                           << "Fire" << utc
                           << QByteArray("\"Earth, Wind\",Fire,2026-03-15T14:32:05Z");
    // Quotes inside a field are doubled and the field is quoted.
    QTest::newRow("quotes") << "Noor"
                            << "The \"Tide\"" << utc
                            << QByteArray("Noor,\"The \"\"Tide\"\"\",2026-03-15T14:32:05Z");
    // Line breaks, CR LF or LF alone, are kept inside a quoted field.
    QTest::newRow("line breaks") << "Noor"
                                 << "One\r\nTwo\nThree" << utc
                                 << QByteArray("Noor,\"One\r\nTwo\nThree\",2026-03-15T14:32:05Z");
    // Non-ASCII text goes out as raw UTF-8 bytes, not escaped.
    QTest::newRow("UTF-8 and right to left")
        << QString::fromUtf8("فيروز") << QString::fromUtf8("Café") << utc
        << QByteArray("\xd9\x81\xd9\x8a\xd8\xb1\xd9\x88\xd8\xb2,Caf\xc3\xa9,2026-03-15T14:32:05Z");
    // Spaces at either end of a field are not trimmed and do not force quotes.
    QTest::newRow("leading spaces kept")
        << " Kali"
        << "Palms " << utc << QByteArray(" Kali,Palms ,2026-03-15T14:32:05Z");
}

void HistoryTextsTest::likedCsv()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QDateTime, firstHeard);
    QFETCH(QByteArray, line);

    // A one-track list: the header line, then the row, each ending in CR LF.
    QCOMPARE(likedTracksCsv({{artist, title, firstHeard}}),
             "artist,title,first_heard\r\n" + line + "\r\n");
}

void HistoryTextsTest::shopLink_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("link");

    // Artist and title are joined by one space, encoded as %20, into the q parameter of /search.
    QTest::newRow("plain") << "Noor"
                           << "Tide"
                           << "http://shop.example.test/search?q=Noor%20Tide";
    // What would end or split the query stays part of the words searched for.
    QTest::newRow("query characters") << "Kali & the Palms"
                                      << "50% #1 +more?"
                                      << "http://shop.example.test/search?q=Kali%20%26%20the%20"
                                         "Palms%2050%25%20%231%20%2Bmore%3F";
    // Non-ASCII letters are percent-encoded as their UTF-8 bytes.
    QTest::newRow("accents, right to left")
        << QString::fromUtf8("Café") << QString::fromUtf8("\u05e9\u05d9\u05e8")
        << "http://shop.example.test/search?q=Caf%C3%A9%20"
           "%D7%A9%D7%99%D7%A8";
    // With no artist there is no leading space, only the title.
    QTest::newRow("no artist") << ""
                               << "Tide"
                               << "http://shop.example.test/search?q=Tide";
}

void HistoryTextsTest::shopLink()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, link);
    // The test compares the FullyEncoded form so every escape is visible.
    const QUrl url = trackShopURL(QUrl(QStringLiteral("http://shop.example.test")), artist, title);
    QCOMPARE(url.toString(QUrl::FullyEncoded), link);
}

QTEST_GUILESS_MAIN(HistoryTextsTest)
#include "HistoryTextsTest.moc"
