#pragma once

#include <QWidget>

class RecentlyPlayedView;

// The popover's content: the player screen, or Recently Played in its place, one at a time; the
// popover takes the size of the page shown. Recently Played is left by Escape or its back button,
// and the player comes back whenever the popover has closed, so that it opens on the player.
class PopoverPages : public QWidget
{
    Q_OBJECT

  public:
    // Takes both pages as its children; the player's window title is the content's.
    PopoverPages(QWidget* player, RecentlyPlayedView* recentlyPlayed, QWidget* parent = nullptr);

    // Opens on the newest track.
    void showRecentlyPlayed();
    void showPlayer();
    bool showsRecentlyPlayed() const;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void show(QWidget* page, QWidget* other);

    QWidget* m_player;
    RecentlyPlayedView* m_recentlyPlayed;
};
