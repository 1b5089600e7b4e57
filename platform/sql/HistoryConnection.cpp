/*
 * Keeps the play history and the likes in an SQLite file through one named Qt SQL connection.
 * open() must succeed before the other calls: it makes the folder, refuses a file that is not
 * SQLite, checks the mark, version and integrity with inspect(), turns on the write-ahead log,
 * runs migrate() and counts the plays into m_count. Each change runs in transaction(), which
 * begins with BEGIN IMMEDIATE and rolls back on any outcome other than Done. fail() turns SQLite's
 * result code into Busy, Damaged or Failed and writes m_lastError. m_count is adjusted after each
 * committed insert, trim and clear, so trimming needs no count query.
 */
#include "platform/sql/HistoryConnection.h"

#include "config/Names.h"
#include "platform/sql/DatabaseFile.h"
#include "platform/sql/HistorySchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace {

using namespace std::chrono_literals;

// A track seen again this soon after it was recorded as the newest is the same airing, seen again
// after a restart, not a second one.
constexpr std::chrono::milliseconds kSameAiring = 1h;

// The primary result codes of SQLite that decide what to do about a failure.
enum SqliteCode {
    kBusy = 5,
    kLocked = 6,
    kCorrupt = 11,
    kNotADatabase = 26,
};

// Keyset paging: the row-value comparison orders by time and then id, so entries with equal times
// still page without repeats or gaps. The fifth column tells whether a like exists for the same
// artist and title.
const QString kPlayedPage =
    QStringLiteral("SELECT p.played_at, p.id, p.artist, p.title, "
                   "EXISTS (SELECT 1 FROM likes l WHERE l.artist = p.artist AND l.title = p.title) "
                   "FROM plays p WHERE (p.played_at, p.id) < (?, ?) "
                   "ORDER BY p.played_at DESC, p.id DESC LIMIT ?");
// Likes page by the time they were first heard, and each row is liked, hence the constant 1.
const QString kLikedPage =
    QStringLiteral("SELECT first_heard, id, artist, title, 1 FROM likes "
                   "WHERE (first_heard, id) < (?, ?) ORDER BY first_heard DESC, id DESC LIMIT ?");

// SQL NULL is refused in the tables, and an empty text from the station is still a text.
QString text(const QString& value)
{
    // A null string becomes an empty one, so the NOT NULL columns accept it.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

HistoryConnection::HistoryConnection(QString path)
    : m_path(std::move(path))
    , m_name(QStringLiteral("palmora-history-%1").arg(reinterpret_cast<quintptr>(this)))
{
}

HistoryConnection::~HistoryConnection()
{
    // The handle is dropped before removeDatabase, which expects no QSqlDatabase object to be
    // using the connection.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

HistoryConnection::Outcome HistoryConnection::open()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("cannot create the folder %1").arg(folder);
        return Outcome::Failed;
    }
    // A file that is neither absent, empty nor SQLite stops here as Damaged, before the connection
    // opens it.
    if (!mayBeSqliteDatabase(m_path)) {
        m_lastError = QStringLiteral("%1 is not a database").arg(m_path);
        return Outcome::Damaged;
    }
    // A call to open() after an earlier one returned Busy reuses the connection added then,
    // instead of adding it again under the same name.
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_path);
        // Waiting for a lock blocks only this thread, and briefly: a longer one is tried later.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    }
    if (!m_db.isOpen() && !m_db.open())
        return fail(m_db.lastError(), QStringLiteral("cannot open"));

    const QString opening = QStringLiteral("cannot open");
    // A small page cache: the file is small, and the system caches it too.
    if (const Outcome set = exec(QStringLiteral("PRAGMA cache_size = -256"), opening);
        set != Outcome::Done)
        return set;
    // Inspection comes before the write-ahead log is turned on, so a file refused here is left in
    // its own journal mode.
    if (const Outcome inspected = inspect(); inspected != Outcome::Done)
        return inspected;
    // journal_size_limit caps the log file left behind after a checkpoint at 1 MiB.
    for (const auto* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                               "PRAGMA journal_size_limit = 1048576"}) {
        if (const Outcome set = exec(QString::fromLatin1(pragma), opening); set != Outcome::Done)
            return set;
    }
    if (const Outcome migrated = migrate(); migrated != Outcome::Done)
        return migrated;

    QSqlQuery count(m_db);
    if (!count.exec(QStringLiteral("SELECT count(*) FROM plays")) || !count.next())
        return fail(count.lastError(), QStringLiteral("cannot read"));
    // The count is read once here; from then on the writing methods keep it up to date.
    m_count = count.value(0).toLongLong();
    // What the check read is not needed again soon.
    return exec(QStringLiteral("PRAGMA shrink_memory"), opening);
}

// Whether the file is ours (or new), of a layout this version knows, and whole.
HistoryConnection::Outcome HistoryConnection::inspect()
{
    const QString reading = QStringLiteral("cannot read");
    QSqlQuery query(m_db);
    // Reads one integer result; any failure returns through fail() as reading.
    const auto number = [&](const QString& statement, qint64& value) {
        if (!query.exec(statement) || !query.next())
            return fail(query.lastError(), reading);
        value = query.value(0).toLongLong();
        return Outcome::Done;
    };
    qint64 application = 0, version = 0, tables = 0;
    for (const auto& [statement, value] :
         {std::pair{QStringLiteral("PRAGMA application_id"), &application},
          std::pair{QStringLiteral("PRAGMA user_version"), &version},
          std::pair{QStringLiteral("SELECT count(*) FROM sqlite_master"), &tables}}) {
        if (const Outcome read = number(statement, *value); read != Outcome::Done)
            return read;
    }
    // A new file has neither a mark nor tables. A file with tables but mark 0 counts as another
    // program's: application 0 with 3 tables gives Damaged.
    const bool fresh = application == 0 && tables == 0;
    if (!fresh && application != kHistoryApplicationId) {
        m_lastError = QStringLiteral("%1 belongs to another program").arg(m_path);
        return Outcome::Damaged;
    }
    // A newer layout is Failed, not Damaged: nothing in the file is wrong, it is only beyond what
    // migrate() knows.
    if (version > kHistorySchemaVersion) {
        m_lastError =
            QStringLiteral("%1 was written by a newer version of %2").arg(m_path, kApplicationName);
        return Outcome::Failed;
    }
    // A new file has nothing to check, so quick_check is skipped.
    if (fresh)
        return Outcome::Done;
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return fail(query.lastError(), reading);
    // quick_check's first row reads "ok" when the file is whole; otherwise it holds the first
    // problem found, which goes into the message.
    if (query.value(0).toString() != u"ok") {
        m_lastError = QStringLiteral("%1 is damaged: %2").arg(m_path, query.value(0).toString());
        return Outcome::Damaged;
    }
    return Outcome::Done;
}

HistoryConnection::Outcome HistoryConnection::migrate()
{
    const QString updating = QStringLiteral("cannot update");
    const auto version = [&](int& value) {
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return fail(query.lastError(), updating);
        value = query.value(0).toInt();
        return Outcome::Done;
    };
    // A file already up to date opens without the write lock, so a lock held elsewhere holds up
    // only the writes, not the reading.
    int current = 0;
    if (const Outcome read = version(current);
        read != Outcome::Done || current == kHistorySchemaVersion)
        return read;
    return transaction(updating, [&] {
        // The version is read again under the write lock, since another connection may have
        // migrated the file after the first read.
        if (const Outcome read = version(current); read != Outcome::Done)
            return read;
        // Steps run in order from the next version up: a file at 0 runs steps 1 and 2, a file at 1
        // runs step 2 only.
        for (int next = current + 1; next <= kHistorySchemaVersion; ++next) {
            for (const QString& statement : historyMigration(next)) {
                if (const Outcome step = exec(statement, updating); step != Outcome::Done)
                    return step;
            }
        }
        // The version mark is written in the same transaction, so a failed step leaves the old
        // version and none of the step's changes.
        return exec(QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion),
                    updating);
    });
}

HistoryConnection::Outcome HistoryConnection::fail(const QSqlError& error, const QString& doing)
{
    // SQLite's own message is preferred; Qt's text is the fallback when there is none.
    const QString said = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    m_lastError = QStringLiteral("%1 %2: %3").arg(doing, m_path, said);
    // Extended result codes keep the primary code in the low byte, so 0xff maps them onto the
    // codes above. A code that cannot be read gives 0, which is Failed.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case kBusy:
    case kLocked:
        return Outcome::Busy;
    case kCorrupt:
    case kNotADatabase:
        return Outcome::Damaged;
    default:
        return Outcome::Failed;
    }
}

HistoryConnection::Outcome HistoryConnection::exec(const QString& statement, const QString& doing)
{
    QSqlQuery query(m_db);
    return query.exec(statement) ? Outcome::Done : fail(query.lastError(), doing);
}

// Station text reaches SQLite only as bound values, never as part of a statement.
bool HistoryConnection::execBound(QSqlQuery& query,
                                  const QString& statement,
                                  const QVariantList& values)
{
    // Finishing the previous statement releases its results before the same query object is
    // prepared again.
    query.finish();
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// Runs the body in a write transaction, which takes the file's write lock at once, so a lock held
// elsewhere is found before anything is done. Nothing of a body that fails is kept.
HistoryConnection::Outcome HistoryConnection::transaction(const QString& doing,
                                                          const std::function<Outcome()>& body)
{
    if (const Outcome begun = exec(QStringLiteral("BEGIN IMMEDIATE"), doing);
        begun != Outcome::Done)
        return begun;
    Outcome outcome = body();
    if (outcome == Outcome::Done)
        outcome = exec(QStringLiteral("COMMIT"), doing);
    if (outcome != Outcome::Done) {
        // The ROLLBACK's own exec could overwrite m_lastError, so the error that caused the
        // rollback is kept and restored. When BEGIN fails, nothing runs and nothing is rolled
        // back.
        const QString error = m_lastError;
        exec(QStringLiteral("ROLLBACK"), doing);
        m_lastError = error;
    }
    return outcome;
}

// Records the track and trims what it pushes out, in one transaction.
HistoryConnection::Outcome HistoryConnection::insertPlay(const PlayedTrack& track,
                                                         std::optional<HistoryEntry>& recorded,
                                                         Trimmed& trimmed)
{
    const QString writing = QStringLiteral("cannot write");
    // The time the track was first seen becomes played_at, in milliseconds since the epoch.
    const qint64 at = track.firstSeen.toMSecsSinceEpoch();
    const QVariantList names{text(track.artist), text(track.title)};
    std::optional<HistoryEntry> entry;
    const Outcome outcome = transaction(writing, [&] {
        // The body resets its outputs each time it runs, so a skipped duplicate reports no entry
        // and no trim.
        entry.reset();
        trimmed = {};
        QSqlQuery query(m_db);
        if (!execBound(query, QStringLiteral("SELECT artist, title, played_at FROM plays "
                                             "ORDER BY played_at DESC, id DESC LIMIT 1")))
            return fail(query.lastError(), writing);
        // A repeat of the newest row within the hour ends the transaction with Done and writes
        // nothing. With the newest row at 10:00, the same track at 10:30 gives since 1 800 000,
        // under 3 600 000, so it is skipped; at 11:00 since equals the hour and the track is
        // recorded, and so is one seen before the newest row.
        if (query.next() && query.value(0).toString() == track.artist &&
            query.value(1).toString() == track.title) {
            const qint64 since = at - query.value(2).toLongLong();
            if (since >= 0 && since < kSameAiring.count())
                return Outcome::Done;
        }
        if (!execBound(
                query,
                QStringLiteral("INSERT INTO plays (artist, title, played_at) VALUES (?, ?, ?)"),
                names + QVariantList{at}))
            return fail(query.lastError(), writing);
        const qint64 id = query.lastInsertId().toLongLong();
        if (!execBound(query,
                       QStringLiteral(
                           "SELECT EXISTS (SELECT 1 FROM likes WHERE artist = ? AND title = ?)"),
                       names) ||
            !query.next())
            return fail(query.lastError(), writing);
        entry = HistoryEntry{{at, id}, track, query.value(0).toBool()};
        // m_count + 1 counts the row just inserted, which m_count does not yet include.
        return trimWithin(track.firstSeen, m_count + 1, trimmed);
    });
    if (outcome != Outcome::Done) {
        // Rolled back: nothing was written, nothing trimmed.
        recorded.reset();
        trimmed = {};
        return outcome;
    }
    // The count changes only when a row was written: 500 plays, one inserted and one trimmed, stay
    // 500.
    if (entry)
        m_count += 1 - trimmed.removed;
    recorded = entry;
    return outcome;
}

HistoryConnection::Outcome HistoryConnection::trim(const QDateTime& now, Trimmed& trimmed)
{
    const Outcome outcome = transaction(QStringLiteral("cannot trim"), [&] {
        trimmed = {};
        return trimWithin(now, m_count, trimmed);
    });
    if (outcome == Outcome::Done)
        m_count -= trimmed.removed;
    else
        trimmed = {}; // rolled back
    return outcome;
}

// Within a transaction: removes what is too old for now, then the oldest beyond the count.
HistoryConnection::Outcome
HistoryConnection::trimWithin(const QDateTime& now, qint64 count, Trimmed& trimmed)
{
    const QString trimming = QStringLiteral("cannot trim");
    // Plays before the cutoff are older than kHistoryMaxAge at now and go first.
    const qint64 cutoff =
        now.toMSecsSinceEpoch() -
        std::chrono::duration_cast<std::chrono::milliseconds>(kHistoryMaxAge).count();
    QSqlQuery query(m_db);
    if (!execBound(query, QStringLiteral("DELETE FROM plays WHERE played_at < ?"), {cutoff}))
        return fail(query.lastError(), trimming);
    trimmed.removed = query.numRowsAffected();
    // What the age rule left is compared with kHistoryMaxEntries: a count of max + 5 with 3
    // removed by age leaves an excess of 2, so the two oldest by time and id are deleted.
    if (const qint64 excess = count - trimmed.removed - kHistoryMaxEntries; excess > 0) {
        if (!execBound(query,
                       QStringLiteral("DELETE FROM plays WHERE id IN "
                                      "(SELECT id FROM plays ORDER BY played_at, id LIMIT ?)"),
                       {excess}))
            return fail(query.lastError(), trimming);
        trimmed.removed += query.numRowsAffected();
    }
    // When nothing was removed, oldestKept stays empty and no query is made; when every play was
    // removed, the query finds no row and it stays empty too.
    if (trimmed.removed == 0)
        return Outcome::Done;
    if (!execBound(query, QStringLiteral(
                              "SELECT played_at, id FROM plays ORDER BY played_at, id LIMIT 1")))
        return fail(query.lastError(), trimming);
    if (query.next())
        trimmed.oldestKept = HistoryKey{query.value(0).toLongLong(), query.value(1).toLongLong()};
    return Outcome::Done;
}

HistoryConnection::Outcome HistoryConnection::readPage(const HistoryPageRequest& page,
                                                       QList<HistoryEntry>& entries,
                                                       bool& more)
{
    constexpr qint64 kNewest = std::numeric_limits<qint64>::max();
    // With no key given, the largest key stands above every row, so the first page starts at the
    // newest entry.
    const HistoryKey olderThan = page.olderThan.value_or(HistoryKey{kNewest, kNewest});
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // One more than asked for tells whether older entries remain.
    const qint64 limit = page.limit ? qint64(*page.limit) + 1 : -1;
    if (!execBound(query, page.list == HistoryList::Played ? kPlayedPage : kLikedPage,
                   {olderThan.msecsSinceEpoch, olderThan.id, limit}))
        return fail(query.lastError(), QStringLiteral("cannot read"));
    entries.clear();
    while (query.next()) {
        const qint64 at = query.value(0).toLongLong();
        entries.append({{at, query.value(1).toLongLong()},
                        {query.value(2).toString(), query.value(3).toString(),
                         QDateTime::fromMSecsSinceEpoch(at)},
                        query.value(4).toBool()});
    }
    // Asked for 20, a query that returns 21 rows sets more and drops the 21st, which starts the
    // next page.
    more = page.limit && entries.size() > *page.limit;
    if (more)
        entries.removeLast();
    return Outcome::Done;
}

HistoryConnection::Outcome
HistoryConnection::setLiked(const PlayedTrack& track, bool liked, const QDateTime& now)
{
    const QString writing = QStringLiteral("cannot write");
    const QVariantList names{text(track.artist), text(track.title)};
    return transaction(writing, [&] {
        QSqlQuery query(m_db);
        // Liking an artist and title already liked changes nothing, so the first time heard and
        // first liked time are kept; unliking one that is not liked deletes nothing and still
        // returns Done.
        const bool done =
            liked ? execBound(query,
                              QStringLiteral(
                                  "INSERT INTO likes (artist, title, first_heard, liked_at) "
                                  "VALUES (?, ?, ?, ?) ON CONFLICT (artist, title) DO NOTHING"),
                              names + QVariantList{track.firstSeen.toMSecsSinceEpoch(),
                                                   now.toMSecsSinceEpoch()})
                  : execBound(query,
                              QStringLiteral("DELETE FROM likes WHERE artist = ? AND title = ?"),
                              names);
        return done ? Outcome::Done : fail(query.lastError(), writing);
    });
}

HistoryConnection::Outcome HistoryConnection::deleteAll(bool likesToo)
{
    const QString clearing = QStringLiteral("cannot clear");
    const Outcome outcome = transaction(clearing, [&] {
        // Likes are deleted only when asked for, and only after the plays were deleted.
        const Outcome plays = exec(QStringLiteral("DELETE FROM plays"), clearing);
        return plays == Outcome::Done && likesToo
                   ? exec(QStringLiteral("DELETE FROM likes"), clearing)
                   : plays;
    });
    if (outcome == Outcome::Done)
        m_count = 0;
    return outcome;
}

HistoryConnection::Outcome HistoryConnection::compact()
{
    const QString clearing = QStringLiteral("cannot clear");
    // VACUUM runs outside transaction(), as SQLite does not allow it within one. The TRUNCATE
    // checkpoint then copies the log into the file and empties the log file.
    const Outcome outcome = exec(QStringLiteral("VACUUM"), clearing);
    return outcome == Outcome::Done
               ? exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), clearing)
               : outcome;
}
