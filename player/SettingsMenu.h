#pragma once

#include <QObject>
#include <QToolButton>
#include <QWidget>
#include <functional>

// What the settings menu's items do.
struct SettingsActions
{
    // Empty where there is no history to show: the item and its separator are left out.
    std::function<void()> showRecentlyPlayed;
    // Empty where the build has no update check: the item and its separator are left out.
    std::function<void()> checkForUpdates;
    std::function<void()> quitApp;
};

// Gives the button its menu: the cog, a separator, "Recently Played" with Ctrl+H and a separator
// (both only with a showRecentlyPlayed action), "Check For Updates" and a separator (both only
// with a checkForUpdates action), and "Quit Palmora" with Ctrl+Q. The shortcuts also work from
// shortcutScope (the screen's view) while the menu is closed. Nothing is added when the button has
// no menu after all.
void setupSettingsMenu(QToolButton* button, QWidget* shortcutScope, const SettingsActions& actions);
