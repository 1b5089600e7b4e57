#pragma once

#include "platform/HistoryStore.h"

#include <QAbstractListModel>
#include <QLocale>
#include <functional>

// The history as a list, newest first, fetched from the store a page at a time as a view scrolls
// to its end, so that ten thousand entries cost only what is shown. Follows the store: a recorded
// track appears at the top, likes and trims show at once, a clear starts over. Shows every track,
// or only the liked ones.
class HistoryModel : public QAbstractListModel
{
    Q_OBJECT

  public:
    enum Role {
        TimeLabelRole = Qt::UserRole + 1, // QString: when it played, for reading at a glance
        LikedRole,                        // bool
    };
    static constexpr int kPageSize = 100;

    using Clock = std::function<QDateTime()>;

    // Asks for the first page at once.
    explicit HistoryModel(HistoryStore& store,
                          Clock clock = &QDateTime::currentDateTime,
                          const QLocale& locale = QLocale(),
                          QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The track's line (display, accessible text with the time), the full date and time (tool
    // tip), and the roles above.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    bool likedOnly() const { return m_likedOnly; }
    void setLikedOnly(bool likedOnly);
    // Whether every entry of the list is here (and none are on their way).
    bool isComplete() const { return !m_more; }
    const HistoryEntry& entry(int row) const { return m_rows.at(row); }

  signals:
    // The last page came: every entry of the list is here.
    void completed();

  private:
    void startOver();
    void addPage(quint64 request, const QList<HistoryEntry>& entries, bool more);
    void addRecorded(const HistoryEntry& entry);
    void showLiked(const PlayedTrack& track, bool liked);
    void dropOlderThan(const std::optional<HistoryKey>& oldestKept);

    HistoryStore& m_store;
    const Clock m_clock;
    const QLocale m_locale;
    QList<HistoryEntry> m_rows;
    bool m_likedOnly = false;
    bool m_more = true;    // older entries may remain in the store
    bool m_loaded = false; // the first page has come
    quint64 m_awaited = 0; // the page request on its way, if any
};
