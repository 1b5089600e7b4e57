#pragma once

#include "platform/HistoryStore.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <utility>

// Which tracks the listener liked, by artist and title: read from the store once, then kept up
// with its changes, so that any track's heart is known at once.
class LikedTracks : public QObject
{
    Q_OBJECT

  public:
    // Asks the store for the liked tracks at once.
    explicit LikedTracks(HistoryStore& store, QObject* parent = nullptr);

    bool contains(const QString& artist, const QString& title) const;
    // Likes or unlikes the track in the store; the change shows once the store has made it.
    void setLiked(const PlayedTrack& track, bool liked);

  signals:
    void changed();

  private:
    void add(const QList<HistoryEntry>& entries);

    HistoryStore& m_store;
    QSet<std::pair<QString, QString>> m_liked; // artist, title
    quint64 m_loading = 0; // the request for the liked tracks, until it is answered
};
