#pragma once

#include "history/HistoryModel.h"

#include <QWidget>

class QAction;
class QLabel;
class QLayout;
class QListView;
class QToolButton;

// "Recently Played": the history, newest first, with when each track played. The current entry
// can be copied ("Artist – Title", as the station spells it), liked or unliked, and opened in the
// shop; the list can show the liked tracks only. Everything is reachable by the keyboard, and
// Escape or the back button leaves. A line says so when history cannot be saved.
class RecentlyPlayedView : public QWidget
{
    Q_OBJECT

  public:
    explicit RecentlyPlayedView(HistoryStore& store,
                                HistoryModel::Clock clock = &QDateTime::currentDateTime,
                                QWidget* parent = nullptr);

    HistoryModel& model() { return m_model; }
    // Takes the keyboard to the newest entry, at the top of the list, as the view is opened.
    void showNewest();

  signals:
    // Back to the player.
    void back();
    // The listener asked for the shop's page of that track.
    void shopRequested(const PlayedTrack& track);

  protected:
    // The list has no current entry while hidden; it opens on the newest (showNewest).
    void hideEvent(QHideEvent* event) override;

  private:
    QLayout* makeHeader();
    void setupList();
    QLayout* makeActions();
    void followModel();
    QToolButton* addButton(QAction* action, const QString& objectName);
    const HistoryEntry* current() const;
    void copyCurrent();
    void likeCurrent();
    void updateActions();
    void updateEmpty();

    HistoryStore& m_store;
    HistoryModel m_model;
    QListView* m_list;
    QLabel* m_notice;
    QLabel* m_empty;
    QAction* m_back;
    QAction* m_copy;
    QAction* m_like;
    QAction* m_shop;
    QToolButton* m_likedOnly;
    QToolButton* m_likeButton = nullptr;
};
