/*
 * Queues each history read and write as an attempt plus an optional abandon that answers a read
 * which cannot be made, and runs them over one connection. Every submit calls run, which opens the
 * file when it is closed and drains reads before writes, front first, so a blocked front holds
 * back everything behind it. Busy arms the single-shot retry timer, Damaged moves the file aside
 * through startOver, and a failed open or write calls stop, which drops queued writes and turns
 * saving off. finish makes one last run, then answers and clears what is left.
 */
#include "platform/sql/HistoryWorker.h"

#include "config/Logging.h"
#include "config/PrintedText.h"
#include "platform/sql/DatabaseFile.h"

namespace {

using namespace std::chrono_literals;

// A write that found the file locked is tried again after a while that doubles up to a limit.
constexpr std::chrono::milliseconds kLongestRetry = 30s;

} // namespace

HistoryWorker::HistoryWorker(QString path, Clock clock)
    : m_connection(std::move(path))
    , m_clock(std::move(clock))
{
    m_retry.setParent(this); // so that it moves to the worker's thread along with it
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &HistoryWorker::run);
}

HistoryWorker::~HistoryWorker() = default;

void HistoryWorker::record(const PlayedTrack& track)
{
    submitWrite({[this, track] {
                     std::optional<HistoryEntry> entry;
                     HistoryConnection::Trimmed trimmed;
                     // entry and trimmed are made afresh on every attempt, so an attempt retried
                     // after Busy starts empty.
                     const Outcome outcome = m_connection.insertPlay(track, entry, trimmed);
                     if (entry)
                         emit recorded(*entry);
                     if (trimmed.removed > 0)
                         emit this->trimmed(trimmed.oldestKept);
                     return outcome;
                 },
                 {}});
}

void HistoryWorker::fetchPage(quint64 request, const HistoryPageRequest& page)
{
    // Every read is answered with pageReady for its request number: entries on Done, or an empty
    // page through abandon when drain or finish gives it up.
    submitRead({[this, request, page] {
                    QList<HistoryEntry> entries;
                    bool more = false;
                    const Outcome outcome = m_connection.readPage(page, entries, more);
                    if (outcome == Outcome::Done)
                        emit pageReady(request, entries, more);
                    return outcome;
                },
                [this, request] { emit pageReady(request, {}, false); }});
}

void HistoryWorker::setLiked(const PlayedTrack& track, bool liked)
{
    submitWrite({[this, track, liked] {
                     // The clock is read at each attempt, so a write retried after Busy is stamped
                     // with the time it succeeds.
                     const Outcome outcome = m_connection.setLiked(track, liked, m_clock());
                     if (outcome == Outcome::Done)
                         emit likedChanged(track, liked);
                     return outcome;
                 },
                 {}});
}

void HistoryWorker::trim(const QDateTime& now)
{
    // now is fixed when trim is called, so a retried trim keeps the original moment.
    submitWrite({[this, now] {
                     HistoryConnection::Trimmed trimmed;
                     const Outcome outcome = m_connection.trim(now, trimmed);
                     if (trimmed.removed > 0)
                         emit this->trimmed(trimmed.oldestKept);
                     return outcome;
                 },
                 {}});
}

void HistoryWorker::clear(bool likesToo)
{
    // Deleting and compacting are two queued writes, so compacting waits behind a Busy delete, and
    // a failed delete stops saving, which drops the compacting too.
    submitWrite({[this, likesToo] {
                     const Outcome outcome = m_connection.deleteAll(likesToo);
                     if (outcome == Outcome::Done)
                         emit cleared(likesToo);
                     return outcome;
                 },
                 {}});
    // What was cleared leaves the file and its log too, not only the tables.
    submitWrite({[this] { return m_connection.compact(); }, {}});
}

void HistoryWorker::finish()
{
    m_retry.stop();
    run();
    m_retry.stop();
    if (!m_writes.empty())
        qCWarning(lcHistory) << m_writes.size() << "changes to the history were not saved:"
                             << m_connection.lastError();
    m_writes.clear();
    for (const Operation& read : m_reads)
        read.abandon();
    m_reads.clear();
    m_connection.close();
}

void HistoryWorker::submitRead(Operation operation)
{
    m_reads.push_back(std::move(operation));
    run();
}

void HistoryWorker::submitWrite(Operation operation)
{
    // Once saving is off, new writes are dropped here without a word.
    if (m_state == State::Off)
        return;
    m_writes.push_back(std::move(operation));
    run();
}

void HistoryWorker::run()
{
    // A moved-aside file sets Closed again, so the next pass opens a new one; stop ends the loop
    // with Off; Busy leaves the queues to the timer.
    while (m_state == State::Closed) {
        switch (m_connection.open()) {
        case Outcome::Done:
            m_state = State::Ready;
            break;
        case Outcome::Busy:
            scheduleRetry();
            return;
        case Outcome::Damaged:
            startOver();
            break;
        case Outcome::Failed:
            stop(m_connection.lastError());
            break;
        }
    }
    // Writes drain only once the reads are empty, so a read waiting on a lock holds them back; the
    // delay goes back to 500 ms only when both queues emptied.
    if (drain(m_reads, false) && drain(m_writes, true))
        m_retryDelay = kFirstRetry;
    else if (m_state == State::Closed)
        run(); // a damaged file was moved aside: on with a new one
}

// False when the queue has to wait: for a lock, or for a new file after a damaged one.
bool HistoryWorker::drain(std::deque<Operation>& queue, bool writes)
{
    while (!queue.empty()) {
        // With saving off, writes are dropped and reads are answered empty, unless the connection
        // is still open to run them.
        if (m_state == State::Off && (writes || !m_connection.isOpen())) {
            if (queue.front().abandon)
                queue.front().abandon();
            queue.pop_front();
            continue;
        }
        switch (queue.front().attempt()) {
        case Outcome::Done:
            queue.pop_front();
            break;
        case Outcome::Busy:
            scheduleRetry();
            return false;
        case Outcome::Damaged:
            startOver();
            // Closed means a new file waits to be opened by run; after stop the loop goes on and
            // the Off branch drops the front.
            if (m_state == State::Closed)
                return false;
            break;
        case Outcome::Failed:
            if (writes && m_state != State::Off) {
                // stop clears m_writes, this very queue, so the loop ends and drain returns true.
                stop(m_connection.lastError());
                break;
            }
            // A read that fails once saving has stopped is no news.
            if (m_state == State::Off)
                qCDebug(lcHistory) << m_connection.lastError();
            else
                qCWarning(lcHistory) << m_connection.lastError();
            if (queue.front().abandon)
                queue.front().abandon();
            queue.pop_front();
            break;
        }
    }
    return true;
}

void HistoryWorker::scheduleRetry()
{
    // A running timer keeps its time, and the delay is not doubled again.
    if (m_retry.isActive())
        return;
    m_retry.start(m_retryDelay);
    // Delays go 500 ms, 1 s, 2 s and on to 16 s, then 32 s is capped to 30 s.
    m_retryDelay = std::min(m_retryDelay * 2, kLongestRetry);
}

void HistoryWorker::stop(const QString& reason)
{
    m_state = State::Off;
    m_retry.stop();
    m_writes.clear();
    printNotice(QStringLiteral("history is off for this run: %1").arg(reason));
    emit savingStopped(reason);
}

// Moves the file that could not be read aside, once in a run, and lets the next open start anew.
void HistoryWorker::startOver()
{
    m_connection.close();
    // A second damaged file for this worker stops saving instead of moving another aside.
    if (m_movedAside) {
        stop(m_connection.lastError());
        return;
    }
    const std::optional<QString> moved = moveDatabaseAside(m_connection.path(), m_clock());
    if (!moved) {
        stop(QStringLiteral("cannot move %1 aside").arg(m_connection.path()));
        return;
    }
    m_movedAside = true;
    m_state = State::Closed;
    printNotice(
        QStringLiteral("%1 was not a readable history; moved it to %2 and started a new one")
            .arg(m_connection.path(), *moved));
}
