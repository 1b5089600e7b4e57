#pragma once

#include "platform/HistoryStore.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <deque>
#include <functional>

class QSqlError;
class QSqlQuery;

// The history's one connection to its SQLite file, on a thread of its own: it opens the file
// (moving a damaged or foreign one aside), brings its layout up to date, and carries out the
// store's calls in order. Writes that find the file locked by another program wait, and are tried
// again later, while reads go on; a disk that refuses writes stops saving for the run.
class HistoryWorker : public QObject
{
    Q_OBJECT

  public:
    using Clock = std::function<QDateTime()>;

    HistoryWorker(QString path, Clock clock);
    ~HistoryWorker() override;

    // Each runs on the worker's thread.
    void record(const PlayedTrack& track);
    void fetchPage(quint64 request, const HistoryPageRequest& page);
    void setLiked(const PlayedTrack& track, bool liked);
    void trim(const QDateTime& now);
    void clear(bool likesToo);
    // One last try at what still waits, then the connection closes.
    void finish();

  signals:
    void recorded(const HistoryEntry& entry);
    void pageReady(quint64 request, const QList<HistoryEntry>& entries, bool more);
    void likedChanged(const PlayedTrack& track, bool liked);
    void trimmed(const std::optional<HistoryKey>& oldestKept);
    void cleared(bool likesToo);
    void savingStopped(const QString& reason);

  private:
    static constexpr std::chrono::milliseconds kFirstRetry{500};

    enum class Outcome {
        Done,
        Busy,    // locked by another connection: try again later
        Damaged, // not a database, or a damaged one: move it aside
        Failed,  // the disk refuses, or anything else
    };
    enum class State {
        Closed,
        Ready,
        Off,
    };
    struct Operation
    {
        std::function<Outcome()> attempt;
        std::function<void()> abandon; // answers a read that cannot be made
    };

    void submitRead(Operation operation);
    void submitWrite(Operation operation);
    void run();
    bool drain(std::deque<Operation>& queue, bool writes);
    void scheduleRetry();
    void stop(const QString& reason);

    Outcome open();
    Outcome inspect(bool& fresh);
    Outcome migrate();
    void startOver();
    Outcome fail(const QSqlError& error, const QString& doing);
    Outcome exec(const QString& statement, const QString& doing);
    static bool
    execBound(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
    Outcome transaction(const QString& doing, const std::function<Outcome()>& body);

    struct Trimmed
    {
        qint64 removed = 0;
        std::optional<HistoryKey> oldestKept;
    };
    Outcome insertPlay(const PlayedTrack& track);
    Outcome trimPlays(const QDateTime& now);
    Outcome trimWithin(const QDateTime& now, qint64 count, Trimmed& trimmed);
    Outcome readPage(quint64 request, const HistoryPageRequest& page);
    Outcome writeLike(const PlayedTrack& track, bool liked);
    Outcome deleteAll(bool likesToo);
    Outcome compact();

    const QString m_path;
    const Clock m_clock;
    const QString m_connection;
    QSqlDatabase m_db;
    State m_state = State::Closed;
    bool m_movedAside = false; // once per run: a second damaged file stops saving instead
    qint64 m_count = 0;        // plays in the database, kept as they are written
    QString m_lastError;
    std::deque<Operation> m_reads;
    std::deque<Operation> m_writes;
    QTimer m_retry;
    std::chrono::milliseconds m_retryDelay = kFirstRetry;
};
