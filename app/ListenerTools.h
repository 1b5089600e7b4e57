#pragma once

#include "app/HistoryActions.h"
#include "history/HistoryRecorder.h"
#include "history/LikedTracks.h"
#include "platform/AudioPlayer.h"
#include "platform/HistoryStore.h"
#include "platform/Popover.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "player/SleepTimer.h"
#include "player/Timer.h"
#include "player/Volume.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>

class MainViewController;
class PopoverPages;
class QAction;
class QMenu;
class RecentTracksMenu;
class SleepTimerMenu;

// What the listener keeps and sets beside the player: the history of what went on air, likes,
// copying the title and the sleep timer, joined to the player screen, the popover and the tray
// menu. Each part does its own job; this joins them.
class ListenerTools : public QObject
{
    Q_OBJECT

  public:
    struct Services
    {
        HistoryStore& store;
        UserDefaults& defaults;
        AudioPlayer& player;
        const Volume& volume;
        Workspace& workspace;
        QUrl storeURL;
        HistoryDialogs dialogs;
        // The sleep timer's and the fade's timers; QTimer when empty.
        TimerFactory timers = {};
        HistoryRecorder::Clock clock = &QDateTime::currentDateTime;
    };

    explicit ListenerTools(Services services, QObject* parent = nullptr);
    ~ListenerTools() override;

    // Joins the player screen (its track, its heart, its title's menu, its settings menu's
    // Recently Played, its pause) and returns the popover's content: the screen's view with
    // Recently Played beside it, which gives way to the player whenever the popover closes. Once.
    QWidget* attach(MainViewController& controller, Popover& popover);

    // The tray menu's setting (Keep History), after the others.
    void addSettingItems(QMenu& menu);
    // The tray menu's own items: Copy Title, Recently Played, Sleep Timer, then Export Liked
    // Tracks… and Clear History… apart.
    void addItems(QMenu& menu);

    SleepTimer& sleepTimer() { return m_sleep; }

  private:
    void copyTitle();

    Services m_services;
    HistoryRecorder m_recorder;
    LikedTracks m_liked;
    SleepTimer m_sleep;
    HistoryActions m_actions;
    QAction* m_copyTitle;
    std::unique_ptr<RecentTracksMenu> m_recent;
    std::unique_ptr<SleepTimerMenu> m_sleepMenu;
    // The popover's content from attach on; it goes with these tools, as it shows their store.
    QPointer<PopoverPages> m_pages;
};
