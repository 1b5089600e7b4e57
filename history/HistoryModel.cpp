#include "history/HistoryModel.h"

#include "history/TimeLabel.h"
#include "history/TrackLine.h"

#include <algorithm>

HistoryModel::HistoryModel(HistoryStore& store, Clock clock, const QLocale& locale, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_clock(std::move(clock))
    , m_locale(locale)
{
    connect(&m_store, &HistoryStore::pageReady, this, &HistoryModel::addPage);
    connect(&m_store, &HistoryStore::recorded, this, &HistoryModel::addRecorded);
    connect(&m_store, &HistoryStore::likedChanged, this, &HistoryModel::showLiked);
    connect(&m_store, &HistoryStore::trimmed, this, &HistoryModel::dropOlderThan);
    connect(&m_store, &HistoryStore::cleared, this, [this](bool likesToo) {
        if (!m_likedOnly || likesToo)
            startOver();
    });
    fetchMore({});
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryEntry& entry = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return trackLine(entry.track.artist, entry.track.title);
    case Qt::AccessibleTextRole: {
        const QString line = tr("%1, %2").arg(trackLine(entry.track.artist, entry.track.title),
                                              data(index, TimeLabelRole).toString());
        return entry.liked ? tr("%1, liked").arg(line) : line;
    }
    case Qt::ToolTipRole:
        return m_locale.toString(entry.track.firstSeen.toLocalTime(), QLocale::LongFormat);
    case TimeLabelRole:
        return playedAtLabel(entry.track.firstSeen, m_clock(), m_locale);
    case LikedRole:
        return entry.liked;
    default:
        return {};
    }
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void HistoryModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_more || m_awaited != 0)
        return;
    HistoryPageRequest request{
        m_likedOnly ? HistoryList::Liked : HistoryList::Played, {}, kPageSize};
    if (!m_rows.isEmpty())
        request.olderThan = m_rows.last().key;
    m_awaited = m_store.requestPage(request);
}

void HistoryModel::setLikedOnly(bool likedOnly)
{
    if (likedOnly == m_likedOnly)
        return;
    m_likedOnly = likedOnly;
    startOver();
}

void HistoryModel::startOver()
{
    beginResetModel();
    m_rows.clear();
    m_more = true;
    m_loaded = false;
    m_awaited = 0; // an answer on its way now belongs to what was before
    endResetModel();
    fetchMore({});
}

void HistoryModel::addPage(quint64 request, const QList<HistoryEntry>& entries, bool more)
{
    if (request != m_awaited)
        return;
    m_loaded = true;
    // The request counts as on its way until the rows are in, so that a view asking for more
    // while they go in asks after them.
    if (!entries.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + entries.size() - 1));
        m_rows.append(entries);
        endInsertRows();
    }
    m_awaited = 0;
    m_more = more;
    if (!more)
        emit completed();
}

void HistoryModel::addRecorded(const HistoryEntry& entry)
{
    // Before the first page comes, that page holds the track already if it was written first.
    if (m_likedOnly || !m_loaded)
        return;
    const auto at = std::lower_bound(
        m_rows.cbegin(), m_rows.cend(), entry,
        [](const HistoryEntry& row, const HistoryEntry& added) { return row.key > added.key; });
    if (at == m_rows.cend() && m_more)
        return; // older than what is here: it comes with a later page
    const int row = int(at - m_rows.cbegin());
    beginInsertRows({}, row, row);
    m_rows.insert(row, entry);
    endInsertRows();
}

void HistoryModel::showLiked(const PlayedTrack& track, bool liked)
{
    if (m_likedOnly && liked) {
        startOver(); // a track newly liked takes its place by when it was first heard
        return;
    }
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        HistoryEntry& entry = m_rows[row];
        if (entry.track.artist != track.artist || entry.track.title != track.title)
            continue;
        if (m_likedOnly) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        } else if (entry.liked != liked) {
            entry.liked = liked;
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, {LikedRole, Qt::AccessibleTextRole});
        }
    }
}

void HistoryModel::dropOlderThan(const std::optional<HistoryKey>& oldestKept)
{
    if (m_likedOnly)
        return; // trimming leaves the likes alone
    const auto kept =
        oldestKept
            ? std::partition_point(m_rows.cbegin(), m_rows.cend(),
                                   [&](const HistoryEntry& row) { return row.key >= *oldestKept; })
            : m_rows.cbegin();
    const int first = int(kept - m_rows.cbegin());
    if (first == m_rows.size())
        return;
    beginRemoveRows({}, first, int(m_rows.size()) - 1);
    m_rows.remove(first, m_rows.size() - first);
    endRemoveRows();
}
