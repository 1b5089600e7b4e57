/*
 * Keeps a worker on a thread of its own and turns each call into a lambda queued to it, so calls
 * run there one at a time in the order posted. The worker's signals are relayed as the store's
 * own. The destructor queues a last finish behind everything posted before it and waits for the
 * thread to end.
 */
#include "platform/sql/SqlHistoryStore.h"

#include "config/AppId.h"
#include "platform/sql/HistoryWorker.h"

#include <QStandardPaths>

// Calls are carried out on the worker's thread, in the order they were made.
template <typename Call> void SqlHistoryStore::post(Call call)
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, call = std::move(call)] { call(*worker); },
        Qt::QueuedConnection);
}

SqlHistoryStore::SqlHistoryStore(const QString& path, Clock clock, QObject* parent)
    : HistoryStore(parent)
    , m_worker(new HistoryWorker(path, clock))
{
    m_thread.setObjectName(QStringLiteral("history"));
    // The worker has no parent, which moveToThread needs, and it is moved before the thread
    // starts.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &HistoryWorker::recorded, this, &HistoryStore::recorded);
    connect(m_worker, &HistoryWorker::pageReady, this, &HistoryStore::pageReady);
    connect(m_worker, &HistoryWorker::likedChanged, this, &HistoryStore::likedChanged);
    connect(m_worker, &HistoryWorker::trimmed, this, &HistoryStore::trimmed);
    connect(m_worker, &HistoryWorker::cleared, this, &HistoryStore::cleared);
    // Queued back to the store's thread, so m_canSave is only touched there.
    connect(m_worker, &HistoryWorker::savingStopped, this, [this](const QString& reason) {
        m_canSave = false;
        emit savingStopped(reason);
    });
    m_thread.start();
    // Posted first, so this trim runs before any later call; clock() is read on the worker's
    // thread.
    post([clock](HistoryWorker& worker) { worker.trim(clock()); });
}

SqlHistoryStore::~SqlHistoryStore()
{
    post([](HistoryWorker& worker) {
        worker.finish();
        // Quitting ends the loop, and the finished signal then has the worker deleted.
        QThread::currentThread()->quit();
    });
    m_thread.wait();
}

QString SqlHistoryStore::defaultPath()
{
    return QStringLiteral("%1/%2/history.sqlite")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
             QString::fromLatin1(kApplicationId));
}

void SqlHistoryStore::record(const PlayedTrack& track)
{
    // After saving stopped, records are not even posted.
    if (m_canSave)
        post([track](HistoryWorker& worker) { worker.record(track); });
}

quint64 SqlHistoryStore::requestPage(const HistoryPageRequest& request)
{
    // Numbers start at 1 and tie each pageReady to its request.
    const quint64 number = ++m_requests;
    post([number, request](HistoryWorker& worker) { worker.fetchPage(number, request); });
    return number;
}

void SqlHistoryStore::setLiked(const PlayedTrack& track, bool liked)
{
    post([track, liked](HistoryWorker& worker) { worker.setLiked(track, liked); });
}

void SqlHistoryStore::trim(const QDateTime& now)
{
    post([now](HistoryWorker& worker) { worker.trim(now); });
}

void SqlHistoryStore::clear(bool likesToo)
{
    post([likesToo](HistoryWorker& worker) { worker.clear(likesToo); });
}
