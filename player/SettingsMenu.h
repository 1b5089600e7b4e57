#pragma once

#include <QObject>
#include <QToolButton>
#include <QWidget>
#include <functional>

// What the settings menu's items do; each is given the item that was chosen.
struct SettingsActions
{
    std::function<void(QObject* sender)> checkForUpdates;
    std::function<void(QObject* sender)> quitApp;
};

// Gives the button its menu: the cog, a separator, "Check For Updates", a separator and
// "Quit Palmora" with Ctrl+Q. The shortcut also works from shortcutScope (the screen's view) while
// the menu is closed. Nothing is added when the button has no menu after all.
void setupSettingsMenu(QToolButton* button, QWidget* shortcutScope, const SettingsActions& actions);
