#pragma once

#include "platform/Autostart.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <memory>

class ListenerTools;
class MainViewController;
class SaveFailureNotice;

// The tray button's context menu: Play or Pause as the player screen stands, Start at Login,
// Notify on New Track and Quit Palmora. Play/Pause and Quit do what the popover's button and
// settings menu do; the two checks show, each time the menu opens, whether the autostart entry is
// there and what the listener's setting says. A change to starting at login that fails is told
// (SaveFailureNotice), and the check keeps showing what holds.
//
// Where a click on the icon may open this menu rather than the popover, the menu starts with
// Show Palmora, its default item, which asks for the popover (showRequested). With the listener's
// tools, Keep History follows the settings, and Copy Title, Recently Played, Sleep Timer, Export
// Liked Tracks… and Clear History… come before Quit.
class TrayMenu : public QObject
{
    Q_OBJECT

  public:
    // Without an autostart, the menu has no Start at Login; without tools, none of theirs. The
    // notice tells a failed change to Start at Login; without one, standard error alone is told.
    TrayMenu(MainViewController& controller,
             UserDefaults& defaults,
             Autostart* autostart,
             SaveFailureNotice* saveFailures = nullptr,
             ListenerTools* tools = nullptr,
             QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu.get(); }

    // Whether the menu offers Show Palmora.
    void setOffersShow(bool offers);

    QAction* showAction() const { return m_show; }
    QAction* playPauseAction() const { return m_playPause; }
    QAction* startAtLoginAction() const { return m_startAtLogin; }
    QAction* notifyAction() const { return m_notify; }
    QAction* quitAction() const { return m_quit; }

    // Reads the player, the autostart entry and the setting again (the menu does it as it opens).
    void refresh();

  signals:
    void showRequested();

  private:
    void showPlaying(bool playing);
    void changeStartAtLogin(bool enabled);

    MainViewController& m_controller;
    UserDefaults& m_defaults;
    Autostart* m_autostart;
    SaveFailureNotice* m_saveFailures;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_show = nullptr;
    QAction* m_showSeparator = nullptr;
    QAction* m_playPause = nullptr;
    QAction* m_startAtLogin = nullptr;
    QAction* m_notify = nullptr;
    QAction* m_quit = nullptr;
};
