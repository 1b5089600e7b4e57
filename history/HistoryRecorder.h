#pragma once

#include "platform/HistoryStore.h"

#include <QObject>
#include <functional>
#include <optional>

// Records each track that goes on air in the history, while the listener keeps history, and
// keeps the track on air as the history has it (its first-seen time), for liking it. Costs the
// caller a clock reading and the posting of one call to the store.
class HistoryRecorder : public QObject
{
    Q_OBJECT

  public:
    using Clock = std::function<QDateTime()>;
    // Read at each track: whether the listener keeps history.
    using KeepHistory = std::function<bool()>;

    HistoryRecorder(HistoryStore& store,
                    KeepHistory keepHistory,
                    Clock clock = &QDateTime::currentDateTime,
                    QObject* parent = nullptr);

    // A new track is on air, in the station's own spelling.
    void trackOnAir(const QString& artist, const QString& title);
    // The track on air, or none before the first.
    const std::optional<PlayedTrack>& onAir() const { return m_onAir; }

  signals:
    void onAirChanged(const PlayedTrack& track);

  private:
    HistoryStore& m_store;
    const KeepHistory m_keepHistory;
    const Clock m_clock;
    std::optional<PlayedTrack> m_onAir;
};
