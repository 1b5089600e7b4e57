#pragma once

#include "platform/HistoryStore.h"

#include <utility>

// A history that records the calls made on it; the test answers page requests and raises the
// store's signals by hand.
class FakeHistoryStore : public HistoryStore
{
  public:
    using HistoryStore::HistoryStore;

    bool canSave() const override { return saving; }
    void record(const PlayedTrack& track) override { recordedTracks.append(track); }
    quint64 requestPage(const HistoryPageRequest& request) override
    {
        requests.append({++m_requests, request});
        return m_requests;
    }
    void setLiked(const PlayedTrack& track, bool liked) override { likes.append({track, liked}); }
    void trim(const QDateTime& now) override { trims.append(now); }
    void clear(bool likesToo) override { clears.append(likesToo); }

    // Answers the latest page request.
    void answer(const QList<HistoryEntry>& entries, bool more)
    {
        emit pageReady(requests.last().first, entries, more);
    }
    void stopSaving()
    {
        saving = false;
        emit savingStopped(QStringLiteral("the disk is full"));
    }

    bool saving = true;
    QList<PlayedTrack> recordedTracks;
    QList<std::pair<quint64, HistoryPageRequest>> requests;
    QList<std::pair<PlayedTrack, bool>> likes;
    QList<QDateTime> trims;
    QList<bool> clears;

  private:
    quint64 m_requests = 0;
};
