#pragma once

#include <QString>

// The keys of a desktop entry's [Desktop Entry] group that tell whether it is an installed
// application and what it is called.
struct DesktopEntry
{
    QString name; // the unlocalised Name
    QString type;
    bool hidden = false;    // Hidden=true: deleted, and hides same-named entries of lower dirs
    bool noDisplay = false; // NoDisplay=true: installed, just not shown in menus

    bool operator==(const DesktopEntry&) const = default;
};

// Reads the [Desktop Entry] group of a desktop entry file's text. Other groups, comments,
// localised keys and malformed lines are skipped; a text without the group gives an empty entry.
DesktopEntry parseDesktopEntry(const QString& text);

// Whether the entry stands for an installed application: Type=Application and not Hidden.
// NoDisplay entries count (scheme handlers are often hidden from menus yet installed).
bool isInstalledApplication(const DesktopEntry& entry);
