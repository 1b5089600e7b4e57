#pragma once

#include "platform/Autostart.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <memory>

class MainViewController;

// The tray button's context menu: Play or Pause as the player screen stands, Start at Login,
// Notify on New Track and Quit Palmora. Play/Pause and Quit do what the popover's button and
// settings menu do; the two checks show, each time the menu opens, whether the autostart entry is
// there and what the listener's setting says. A change to starting at login that fails is said in
// one line on standard error, and the check keeps showing what holds.
class TrayMenu : public QObject
{
    Q_OBJECT

  public:
    // Without an autostart, the menu has no Start at Login.
    TrayMenu(MainViewController& controller,
             UserDefaults& defaults,
             Autostart* autostart,
             QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu.get(); }

    QAction* playPauseAction() const { return m_playPause; }
    QAction* startAtLoginAction() const { return m_startAtLogin; }
    QAction* notifyAction() const { return m_notify; }
    QAction* quitAction() const { return m_quit; }

    // Reads the player, the autostart entry and the setting again (the menu does it as it opens).
    void refresh();

  private:
    void showPlaying(bool playing);
    void changeStartAtLogin(bool enabled);

    MainViewController& m_controller;
    UserDefaults& m_defaults;
    Autostart* m_autostart;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_playPause = nullptr;
    QAction* m_startAtLogin = nullptr;
    QAction* m_notify = nullptr;
    QAction* m_quit = nullptr;
};
