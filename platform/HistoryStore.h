#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <compare>
#include <optional>

// A track as the history keeps it: the station's own spelling of artist and title, and when it was
// first seen on air (for a liked track: when it was first heard).
struct PlayedTrack
{
    QString artist;
    QString title;
    QDateTime firstSeen;

    bool operator==(const PlayedTrack&) const = default;
};

// Where an entry stands in its list: lists run from the greatest key (the newest) down.
struct HistoryKey
{
    qint64 msecsSinceEpoch = 0;
    qint64 id = 0;

    auto operator<=>(const HistoryKey&) const = default;
};

// One line of a list: the track, whether it is liked, and its place.
struct HistoryEntry
{
    HistoryKey key;
    PlayedTrack track;
    bool liked = false;

    bool operator==(const HistoryEntry&) const = default;
};

enum class HistoryList {
    Played, // every track recorded, liked or not
    Liked,  // each liked track once, by when it was first heard
};

// A page of a list, newest first: the entries older than a key (or the newest), at most limit of
// them (or all, without a limit).
struct HistoryPageRequest
{
    HistoryList list = HistoryList::Played;
    std::optional<HistoryKey> olderThan;
    std::optional<int> limit;
};

// How much the history keeps: what is older than the age, and what lies beyond the count of
// newer entries, is trimmed away. Likes are kept until they are undone or cleared.
inline constexpr std::chrono::days kHistoryMaxAge{90};
inline constexpr int kHistoryMaxEntries = 10000;

// The tracks that went on air, and the ones the listener liked, kept across runs. Every call
// returns at once, whatever the disk is doing; results and changes come back as signals on the
// caller's thread, in the order the calls were made. Once the disk refuses a write, nothing more
// is saved in this run, which canSave() and savingStopped() tell.
class HistoryStore : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // False once history cannot be saved in this run.
    virtual bool canSave() const = 0;

    // Records a track that went on air. The same track as the newest entry, seen again soon after
    // (the player restarted while it played), keeps the entry already there.
    virtual void record(const PlayedTrack& track) = 0;
    // Asks for a page; pageReady() answers with the number returned here.
    virtual quint64 requestPage(const HistoryPageRequest& request) = 0;
    // Likes (with the track's first-seen time as when it was first heard) or unlikes the track
    // of that artist and title.
    virtual void setLiked(const PlayedTrack& track, bool liked) = 0;
    // Removes what is older than kHistoryMaxAge before now, and the oldest entries beyond
    // kHistoryMaxEntries. Recording trims by itself.
    virtual void trim(const QDateTime& now) = 0;
    // Empties the history; the likes too when asked.
    virtual void clear(bool likesToo) = 0;

  signals:
    // A track was recorded, with whether it is liked.
    void recorded(const HistoryEntry& entry);
    // The answer to requestPage(): the entries, and whether older ones remain.
    void pageReady(quint64 request, const QList<HistoryEntry>& entries, bool more);
    void likedChanged(const PlayedTrack& track, bool liked);
    // Entries older than oldestKept were trimmed away (all of them when it is empty).
    void trimmed(const std::optional<HistoryKey>& oldestKept);
    void cleared(bool likesToo);
    // History cannot be saved for the rest of the run; the reason, in English, for the log.
    void savingStopped(const QString& reason);
};
