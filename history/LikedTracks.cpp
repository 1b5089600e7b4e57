#include "history/LikedTracks.h"

LikedTracks::LikedTracks(HistoryStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &HistoryStore::pageReady, this,
            [this](quint64 request, const QList<HistoryEntry>& entries) {
                if (request != m_loading)
                    return;
                m_loading = 0;
                add(entries);
            });
    connect(&m_store, &HistoryStore::likedChanged, this,
            [this](const PlayedTrack& track, bool liked) {
                const std::pair key(track.artist, track.title);
                if (liked)
                    m_liked.insert(key);
                else
                    m_liked.remove(key);
                emit changed();
            });
    connect(&m_store, &HistoryStore::cleared, this, [this](bool likesToo) {
        if (!likesToo)
            return;
        m_liked.clear();
        emit changed();
    });
    m_loading = m_store.requestPage({HistoryList::Liked, {}, {}});
}

bool LikedTracks::contains(const QString& artist, const QString& title) const
{
    return m_liked.contains(std::pair(artist, title));
}

void LikedTracks::setLiked(const PlayedTrack& track, bool liked)
{
    m_store.setLiked(track, liked);
}

void LikedTracks::add(const QList<HistoryEntry>& entries)
{
    for (const HistoryEntry& entry : entries)
        m_liked.insert(std::pair(entry.track.artist, entry.track.title));
    emit changed();
}
