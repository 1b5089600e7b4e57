#pragma once

#include "platform/HistoryStore.h"

#include <QThread>
#include <functional>

class HistoryWorker;

// The history in an SQLite file, written on a thread of its own: a call costs the caller only the
// posting of it. Trims the file once it is open, and after each track recorded.
class SqlHistoryStore : public HistoryStore
{
    Q_OBJECT

  public:
    using Clock = std::function<QDateTime()>;

    // The file lives at path (its folder is made when missing); the clock is read on the store's
    // own thread.
    explicit SqlHistoryStore(const QString& path,
                             Clock clock = &QDateTime::currentDateTime,
                             QObject* parent = nullptr);
    // Saves what still waits, if the file lets it at once, and closes the file.
    ~SqlHistoryStore() override;

    // The history's file in the user's data folder: <data home>/<application id>/history.sqlite.
    static QString defaultPath();

    bool canSave() const override { return m_canSave; }
    void record(const PlayedTrack& track) override;
    quint64 requestPage(const HistoryPageRequest& request) override;
    void setLiked(const PlayedTrack& track, bool liked) override;
    void trim(const QDateTime& now) override;
    void clear(bool likesToo) override;

  private:
    template <typename Call> void post(Call call);

    QThread m_thread;
    HistoryWorker* m_worker; // lives on m_thread, deleted there when it ends
    bool m_canSave = true;
    quint64 m_requests = 0;
};
