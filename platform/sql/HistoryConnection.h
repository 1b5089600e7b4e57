#pragma once

#include "platform/HistoryStore.h"

#include <QSqlDatabase>
#include <functional>

class QSqlError;
class QSqlQuery;

// The history's tables in its SQLite file, over one Qt SQL connection, used on the thread that
// made it. Each change is a transaction of its own that takes the write lock first, so a lock held
// by another program shows before anything is done, and nothing of a failed change is kept.
// Station text reaches SQLite only as bound values.
class HistoryConnection
{
  public:
    enum class Outcome {
        Done,
        Busy,    // locked by another connection: try again later
        Damaged, // not a database, another program's, or a damaged one
        Failed,  // the disk refuses, a newer layout, or anything else
    };
    // What a trim took away, and the oldest entry it left (none when none is left).
    struct Trimmed
    {
        qint64 removed = 0;
        std::optional<HistoryKey> oldestKept;
    };

    explicit HistoryConnection(QString path);
    ~HistoryConnection();
    HistoryConnection(const HistoryConnection&) = delete;
    HistoryConnection& operator=(const HistoryConnection&) = delete;

    const QString& path() const { return m_path; }
    // Why the last call did not succeed, in English, naming the file.
    const QString& lastError() const { return m_lastError; }
    bool isOpen() const { return m_db.isOpen(); }

    // Makes the folder, opens the file, checks that it is ours (or new) and whole, turns on the
    // write-ahead log and brings the layout up to date.
    Outcome open();
    void close() { m_db.close(); }

    // Records the track, unless it is the newest entry seen again within the hour, and trims what
    // it pushes out; recorded is the entry written, if one was.
    Outcome
    insertPlay(const PlayedTrack& track, std::optional<HistoryEntry>& recorded, Trimmed& trimmed);
    Outcome trim(const QDateTime& now, Trimmed& trimmed);
    Outcome readPage(const HistoryPageRequest& page, QList<HistoryEntry>& entries, bool& more);
    Outcome setLiked(const PlayedTrack& track, bool liked, const QDateTime& now);
    Outcome deleteAll(bool likesToo);
    // Gives the room of deleted rows back, so their text leaves the file and its log.
    Outcome compact();

  private:
    Outcome inspect();
    Outcome migrate();
    Outcome trimWithin(const QDateTime& now, qint64 count, Trimmed& trimmed);
    Outcome fail(const QSqlError& error, const QString& doing);
    Outcome exec(const QString& statement, const QString& doing);
    static bool
    execBound(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
    Outcome transaction(const QString& doing, const std::function<Outcome()>& body);

    const QString m_path;
    const QString m_name; // of the Qt SQL connection
    QSqlDatabase m_db;
    qint64 m_count = 0; // plays in the file, kept as they are written
    QString m_lastError;
};
