#pragma once

#include "platform/HistoryStore.h"
#include "platform/sql/HistoryConnection.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>

// Carries out the history store's calls on a thread of its own, in order, over one connection to
// the file. A damaged or foreign file is moved aside once in a run and a new one started. Writes
// that find the file locked by another program wait and are tried again later, while reads go
// on; a disk that refuses a write stops saving for the rest of the run. Each stop or move is told
// on one line of standard error.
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
    // One last try at what still waits, then the file is closed.
    void finish();

  signals:
    void recorded(const HistoryEntry& entry);
    void pageReady(quint64 request, const QList<HistoryEntry>& entries, bool more);
    void likedChanged(const PlayedTrack& track, bool liked);
    void trimmed(const std::optional<HistoryKey>& oldestKept);
    void cleared(bool likesToo);
    void savingStopped(const QString& reason);

  private:
    using Outcome = HistoryConnection::Outcome;
    static constexpr std::chrono::milliseconds kFirstRetry{500};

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
    void startOver();

    HistoryConnection m_connection;
    const Clock m_clock;
    State m_state = State::Closed;
    bool m_movedAside = false; // once in a run: a second damaged file stops saving instead
    std::deque<Operation> m_reads;
    std::deque<Operation> m_writes;
    QTimer m_retry;
    std::chrono::milliseconds m_retryDelay = kFirstRetry;
};
