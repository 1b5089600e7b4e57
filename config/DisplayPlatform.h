#pragma once

#include <QByteArray>
#include <QString>

// The variables that say which display Palmora can open; an empty value counts as unset.
struct DisplayEnvironment
{
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM: the listener's own choice
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray x11Display;     // DISPLAY: on a Wayland desktop, its XWayland server
};

// The Qt platform to ask for before the application object is made, and the one line to print
// when that platform costs the listener something.
struct DisplayPlatformChoice
{
    QByteArray platform; // empty: leave the choice to Qt
    QString notice;      // empty: nothing to say

    friend bool operator==(const DisplayPlatformChoice&, const DisplayPlatformChoice&) = default;
};

// The popover's placement at the tray icon and the X11 play/pause key grab need X11, so a Wayland
// desktop with XWayland gets xcb; one without XWayland gets wayland, with a notice. An explicit
// QT_QPA_PLATFORM always wins.
DisplayPlatformChoice chooseDisplayPlatform(const DisplayEnvironment& environment);

// The one line to print before exiting with status 1 when there is no display to open: neither
// WAYLAND_DISPLAY nor DISPLAY is set, and the listener chose no platform of their own (such as
// offscreen). Empty when there is one.
QString missingDisplay(const DisplayEnvironment& environment);

// The process's own variables.
DisplayEnvironment processDisplayEnvironment();
