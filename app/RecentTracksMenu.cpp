#include "app/RecentTracksMenu.h"

#include "history/view/TrackClipboard.h"

#include <QAction>

namespace {

// Longer lines are cut short: a menu is as wide as its widest item.
constexpr int kLongestLine = 80;

// The track's line as a menu item shows it: on one line (a tab would start a shortcut's text),
// cut short with "…", and an ampersand shown as one rather than taken for a mnemonic.
QString itemText(QString line)
{
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    if (line.size() > kLongestLine)
        line = line.left(kLongestLine - 1) + QChar(0x2026);
    return line.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentTracksMenu::RecentTracksMenu(HistoryStore& store, HistoryModel::Clock clock, QObject* parent)
    : QObject(parent)
    , m_model(store, std::move(clock))
    , m_menu(std::make_unique<QMenu>(tr("Recently Played")))
    , m_none(m_menu->addAction(tr("No tracks yet")))
{
    m_none->setEnabled(false);
    for (int row = 0; row < kShown; ++row) {
        QAction* item = m_menu->addAction(QString());
        connect(item, &QAction::triggered, this, [this, row] {
            if (row < m_model.rowCount()) {
                const PlayedTrack& track = m_model.entry(row).track;
                copyTrackLine(track.artist, track.title);
            }
        });
        m_items << item;
    }
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_model, changed, this, &RecentTracksMenu::refresh);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &RecentTracksMenu::refresh);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &RecentTracksMenu::refresh);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &RecentTracksMenu::refresh);
    refresh();
}

RecentTracksMenu::~RecentTracksMenu() = default;

void RecentTracksMenu::refresh()
{
    const int shown = std::min(kShown, m_model.rowCount());
    m_none->setVisible(shown == 0);
    for (int row = 0; row < kShown; ++row) {
        QAction* item = m_items.at(row);
        item->setVisible(row < shown);
        if (row >= shown)
            continue;
        const QModelIndex index = m_model.index(row);
        const QString text = tr("%1  (%2)")
                                 .arg(itemText(index.data(Qt::DisplayRole).toString()),
                                      index.data(HistoryModel::TimeLabelRole).toString());
        if (item->text() != text)
            item->setText(text);
    }
}
