/*
 * Tests the SQL-backed history store on a new file in a fresh temporary folder for each test.
 * Entries are recorded through record() and setLiked(), and read back with page() from the
 * fixture. That helper waits for the page answering its request, so every earlier call has been
 * applied by then. Some tests also write or read the file over a second connection with runSql and
 * sqlValue. Those checks cover the layout, migration and what stays on disk after clearing.
 */
#include "HistoryFixture.h"
#include "platform/sql/SqlHistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

// The history in its file: order, pages, likes, clearing, trimming, an older layout, and text
// from the station that must come back exactly as it went in.
class HistoryStoreTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();

    void newestFirstInPages();
    void sameTrackSeenAgain_data();
    void sameTrackSeenAgain();
    void likesAreKeptApart();
    void clear_data();
    void clear();
    void trimByAge_data();
    void trimByAge();
    void trimToTheNewestEntries();
    void migratesFromVersion1();
    void hostileTextIsKeptIntact_data();
    void hostileTextIsKeptIntact();

  private:
    // The store's clock always reads kNow, so age trims are measured from it.
    std::unique_ptr<SqlHistoryStore> openStore()
    {
        return std::make_unique<SqlHistoryStore>(m_path, [] { return kNow; });
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void HistoryStoreTest::init()
{
    // The store's subfolder is not made here; the store has to create it on first open.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("fm.palmora.Palmora/history.sqlite"));
}

void HistoryStoreTest::newestFirstInPages()
{
    auto store = openStore();
    QSignalSpy recorded(store.get(), &HistoryStore::recorded);
    QList<PlayedTrack> played;
    for (int i = 0; i < 250; ++i)
        played.append(track(QStringLiteral("Artist %1").arg(i), QStringLiteral("Song %1").arg(i),
                            kNow.addSecs(-3600 * 24 + 60 * i)));
    // Two tracks first seen in the same second, and one written late with an earlier time (the
    // clock was set back): the time orders, then the order of recording.
    played[101].firstSeen = played[100].firstSeen;
    // Played[200] gets a time between played[10] and played[11], so it is recorded out of time
    // order.
    played[200].firstSeen = played[10].firstSeen.addSecs(30);
    for (const PlayedTrack& each : played)
        store->record(each);

    QList<HistoryEntry> all;
    QList<bool> more;
    // Pages of 100 are fetched after the last key of the previous page until one reports no more;
    // 250 entries give pages of 100, 100 and 50.
    for (std::optional<HistoryKey> after; more.isEmpty() || more.last();) {
        const Page next = page(*store, {HistoryList::Played, after, 100});
        all += next.entries;
        more.append(next.more);
        // An empty page keeps the previous cursor rather than losing it.
        after = next.entries.isEmpty() ? after : next.entries.last().key;
    }
    QList<PlayedTrack> expected = played;
    // Sorting ascending with a stable sort keeps recording order among equal times.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.firstSeen < b.firstSeen; });
    // Among equal times, the later recording comes first.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(tracks(all), expected);
    // Each record emitted recorded once, since no two tracks share an artist and title.
    QCOMPARE(more, (QList<bool>{true, true, false}));
    QCOMPARE(recorded.size(), 250);
}

void HistoryStoreTest::sameTrackSeenAgain_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("minutesApart");
    QTest::addColumn<int>("entries");

    // Five minutes apart the repeat joins the first entry; 90 minutes apart it is a new one;
    // another track in between always splits them.
    QTest::newRow("restarted while it played") << QStringList{"A", "A"} << 5 << 1;
    QTest::newRow("played again hours later") << QStringList{"A", "A"} << 90 << 2;
    QTest::newRow("again after another track") << QStringList{"A", "B", "A"} << 3 << 3;
}

void HistoryStoreTest::sameTrackSeenAgain()
{
    QFETCH(QStringList, titles);
    QFETCH(int, minutesApart);
    QFETCH(int, entries);

    auto store = openStore();
    for (int i = 0; i < titles.size(); ++i)
        store->record(
            track(QStringLiteral("Artist"), titles[i], kNow.addSecs(60 * minutesApart * i)));
    const Page all = page(*store);
    QCOMPARE(all.entries.size(), entries);
    // The oldest entry is i = 0, recorded at kNow, and keeps that time even when the repeat is
    // merged into it.
    QCOMPARE(all.entries.last().track.firstSeen, kNow);
}

void HistoryStoreTest::likesAreKeptApart()
{
    const PlayedTrack first =
        track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow.addSecs(-7200));
    const PlayedTrack other =
        track(QStringLiteral("Noor"), QStringLiteral("Tide"), kNow.addSecs(-3600));
    const PlayedTrack again = track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow);
    {
        auto store = openStore();
        // Kali's first and again plays are two hours apart, so they stay two entries with a
        // different track between them.
        for (const PlayedTrack& each : {first, other, again})
            store->record(each);
        QSignalSpy liked(store.get(), &HistoryStore::likedChanged);
        store->setLiked(first, true);
        store->setLiked(again, true); // liked twice: still once, first heard at the first
        QList<bool> hearts;
        for (const HistoryEntry& entry : page(*store).entries)
            hearts.append(entry.liked);
        // Newest first gives again, other and first; both Kali entries show the heart, so a like
        // follows the artist and title, not one play.
        QCOMPARE(hearts, (QList<bool>{true, false, true}));
        QCOMPARE(liked.size(), 2);
    }
    // The like outlives a restart, and an unlike takes it back.
    auto store = openStore();
    // After the restart the Liked list holds one entry, with the first play's time.
    QCOMPARE(tracks(page(*store, {HistoryList::Liked, {}, {}}).entries), QList<PlayedTrack>{first});
    // Unliking through the later play removes the same like, since both plays share the artist and
    // title.
    store->setLiked(again, false);
    QVERIFY(page(*store, {HistoryList::Liked, {}, {}}).entries.isEmpty());
    QCOMPARE(page(*store).entries.first().liked, false);
}

void HistoryStoreTest::clear_data()
{
    QTest::addColumn<bool>("likesToo");
    QTest::newRow("history only") << false;
    QTest::newRow("likes too") << true;
}

void HistoryStoreTest::clear()
{
    QFETCH(bool, likesToo);

    const PlayedTrack liked =
        track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow.addSecs(-60));
    // A title distinct enough that finding its UTF-8 bytes anywhere in the file means the row
    // survived.
    const QString secret = QStringLiteral("Unmistakable-Song-Title");
    auto store = openStore();
    store->record(liked);
    store->record(track(QStringLiteral("Noor"), secret, kNow));
    store->setLiked(liked, true);
    QSignalSpy cleared(store.get(), &HistoryStore::cleared);
    // Clears the Played list; likesToo decides whether the Liked list goes as well.
    store->clear(likesToo);

    QVERIFY(page(*store).entries.isEmpty());
    QCOMPARE(page(*store, {HistoryList::Liked, {}, {}}).entries.size(), likesToo ? 0 : 1);
    QCOMPARE(cleared.size(), 1);
    // The signal's one argument repeats whether likes were cleared.
    QCOMPARE(cleared.first().first().toBool(), likesToo);
    // What was cleared is gone from the disk too, not only from the tables.
    for (const auto* suffix : {"", "-wal"})
        QVERIFY(!contents(m_path + QLatin1String(suffix)).contains(secret.toUtf8()));
}

void HistoryStoreTest::trimByAge_data()
{
    QTest::addColumn<QList<qint64>>("secondsAgo"); // of each entry, oldest first
    QTest::addColumn<int>("kept");                 // the newest ones

    const qint64 day = 24 * 3600;
    // None is older than 90 days, so all three stay and no trim is reported.
    QTest::newRow("within 90 days") << QList<qint64>{89 * day, 3 * day, 60} << 3;
    // 200 days, 91 days and 90 days plus one second go; exactly 90 days and 10 days stay, so the
    // limit itself is kept.
    QTest::newRow("older than 90 days")
        << QList<qint64>{200 * day, 91 * day, 90 * day + 1, 90 * day, 10 * day} << 2;
}

void HistoryStoreTest::trimByAge()
{
    QFETCH(QList<qint64>, secondsAgo);
    QFETCH(int, kept);

    auto store = openStore();
    QList<PlayedTrack> played;
    for (const qint64 ago : secondsAgo)
        played.append(track(QStringLiteral("Artist"), QStringLiteral("Song %1").arg(played.size()),
                            kNow.addSecs(-ago)));
    for (const PlayedTrack& each : played)
        store->record(each);
    QSignalSpy trimmed(store.get(), &HistoryStore::trimmed);
    store->trim(kNow);

    const Page left = page(*store);
    QCOMPARE(left.entries.size(), kept);
    // The oldest kept entry is the first of the newest kept; with five entries and two kept that
    // is played[3].
    QCOMPARE(left.entries.last().track, played.at(played.size() - kept));
    // Recording trims too: the last trim tells what is kept.
    QCOMPARE(trimmed.isEmpty(), kept == played.size());
    // The trim's argument is the key of the oldest entry still kept.
    if (!trimmed.isEmpty())
        QCOMPARE(trimmed.last().first().value<std::optional<HistoryKey>>(),
                 left.entries.last().key);
}

void HistoryStoreTest::trimToTheNewestEntries()
{
    // A full history, filled in one go from outside, then one track more.
    openStore().reset();
    // Opening and closing a store creates the file and its tables. kHistoryMaxEntries rows are
    // then added in one statement, each one millisecond apart from a day before kNow, well inside
    // the age limit. That leaves the history exactly full.
    runSql(m_path, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < %1) INSERT INTO plays (artist, title, played_at) "
                                   "SELECT 'Artist', 'Song ' || i, %2 + i FROM n")
                        .arg(kHistoryMaxEntries)
                        .arg(kNow.addDays(-1).toMSecsSinceEpoch())});
    auto store = openStore();
    QSignalSpy trimmed(store.get(), &HistoryStore::trimmed);
    // One entry past the limit, so only the oldest, Song 1, must go.
    store->record(track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow));

    const Page left = page(*store, {HistoryList::Played, {}, {}});
    QCOMPARE(left.entries.size(), kHistoryMaxEntries);
    QCOMPARE(left.entries.first().track.title, QStringLiteral("Palms"));
    // Song 1 was removed and Song 2 is now the oldest, which shows the trim drops from the old
    // end.
    QCOMPARE(left.entries.last().track.title, QStringLiteral("Song 2"));
    QCOMPARE(trimmed.size(), 1);
}

void HistoryStoreTest::migratesFromVersion1()
{
    // A file as the first layout left it: the plays alone, without likes.
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    // The first layout is built by hand: the plays table and its index, two rows in milliseconds
    // since the epoch, and user version 1, with no likes table.
    runSql(m_path, {
                       QStringLiteral("PRAGMA application_id = 1349283169"),
                       QStringLiteral("CREATE TABLE plays (id INTEGER PRIMARY KEY, artist TEXT NOT "
                                      "NULL, title TEXT NOT NULL, played_at INTEGER NOT NULL)"),
                       QStringLiteral("CREATE INDEX plays_by_time ON plays (played_at)"),
                       QStringLiteral("INSERT INTO plays (artist, title, played_at) VALUES "
                                      "('Kali', 'Palms', %1), ('Noor', 'Tide', %2)")
                           .arg(kNow.addSecs(-120).toMSecsSinceEpoch())
                           .arg(kNow.addSecs(-60).toMSecsSinceEpoch()),
                       QStringLiteral("PRAGMA user_version = 1"),
                   });
    {
        auto store = openStore();
        // Both old rows survive the upgrade, newest first.
        const QList<HistoryEntry> kept = page(*store).entries;
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.first().track, track("Noor", "Tide", kNow.addSecs(-60)));
        // Liking works only if the upgrade added what likes need.
        store->setLiked(kept.first().track, true);
        QCOMPARE(page(*store, {HistoryList::Liked, {}, {}}).entries.size(), 1);
        QVERIFY(store->canSave());
    }
    // Read after the store is closed: the file now says version 2 and uses write-ahead logging.
    QCOMPARE(sqlValue(m_path, QStringLiteral("PRAGMA user_version")).toInt(), 2);
    QCOMPARE(sqlValue(m_path, QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("wal"));
}

void HistoryStoreTest::hostileTextIsKeptIntact_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");

    // SQL put into text must be stored as text and run nothing; the likes row is used by setLiked
    // below.
    QTest::newRow("SQL") << QStringLiteral("x'); DROP TABLE plays; --")
                         << QStringLiteral("\" OR 1=1; DELETE FROM likes; --");
    QTest::newRow("wildcards and quotes")
        << QStringLiteral("100% _Pure_ 'Noor'") << QStringLiteral("\\\"`");
    // Long text must not be cut; each character is outside ASCII, so its UTF-8 form is longer than
    // 10,000 bytes.
    QTest::newRow("10,000 characters") << QStringLiteral("Kali") << QString(10000, QChar(0x00e9));
    QTest::newRow("NUL and control characters")
        << text(u"A\0B") << text(u"\x01\t\r\n\x1b[31m\x7f\0end");
    QTest::newRow("right to left") << QString::fromUtf16(u"\u0641\u064a\u0631\u0648\u0632")
                                   << QString::fromUtf16(u"\u202e\u05e9\u05dc\u05d5\u05dd txt.exe");
    // A null artist must come back equal to what was recorded.
    QTest::newRow("empty artist") << QString() << QStringLiteral("Jingle");
}

void HistoryStoreTest::hostileTextIsKeptIntact()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);

    const PlayedTrack played = track(artist, title, kNow);
    auto store = openStore();
    store->record(played);
    store->setLiked(played, true);
    const QList<HistoryEntry> entries = page(*store).entries;
    QCOMPARE(entries.size(), 1);
    // Comparing lengths first shows whether text was cut short, as at a NUL, before the whole
    // track is compared.
    QCOMPARE(entries.first().track.artist.size(), artist.size());
    QCOMPARE(entries.first().track, played);
    QVERIFY(entries.first().liked);
    // The like must find the entry through the same text, so the Liked list also holds the track
    // intact.
    QCOMPARE(tracks(page(*store, {HistoryList::Liked, {}, {}}).entries),
             QList<PlayedTrack>{played});
}

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "HistoryStoreTest.moc"
