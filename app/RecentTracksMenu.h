#pragma once

#include "history/HistoryModel.h"

#include <QList>
#include <QMenu>
#include <QObject>

class QAction;

// The tray menu's "Recently Played": the last ten tracks, newest first, each with when it played;
// choosing one copies it ("Artist – Title"). Follows the history as it changes; says so when
// there is nothing yet. The items stay the same objects and only change their texts, so that a
// host drawing the menu over D-Bus keeps each item's id.
class RecentTracksMenu : public QObject
{
    Q_OBJECT

  public:
    static constexpr int kShown = 10;

    explicit RecentTracksMenu(HistoryStore& store,
                              HistoryModel::Clock clock = &QDateTime::currentDateTime,
                              QObject* parent = nullptr);
    ~RecentTracksMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    // Reads the time labels again (the menu does it as it opens: "14:32" becomes "Yesterday").
    void refresh();

  private:
    HistoryModel m_model;
    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_items;
    QAction* m_none;
};
