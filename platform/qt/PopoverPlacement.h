#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// The gap between the panel's edge (or the tray icon) and the popover.
inline constexpr int kPopoverGap = 4;
// The band along each edge of the screen where a click or the pointer is taken to be on a panel
// when the desktop does not say where its panels are (no struts): panels are rarely thicker.
inline constexpr int kEdgeBand = 48;
// How deep a panel is taken to be where the desktop does not say: the desktops that give no struts
// (wlroots compositors with waybar and the like) have bars of 24 to 32 px.
inline constexpr int kUnknownPanelDepth = 32;

// The screen the popover opens on, and the part of it left to windows: the screen less the
// panels along its edges.
struct DesktopArea
{
    QRect screen;
    QRect workArea;
};

// What tells where the tray icon is, in screen coordinates, best first: where the host says it was
// clicked, the icon's own rectangle, and the pointer.
struct IconEvidence
{
    std::optional<QPoint> hostPoint;
    QRect icon;
    std::optional<QPoint> pointer;
};

// Whether a point is on a panel: on the screen but outside the work area, or in the edge band.
bool isOnPanel(const QPoint& point, const DesktopArea& area);

// Where a popover of this size goes: at the host's point when it is on a panel, else at the icon,
// else at the pointer when it is on a panel (a pointer elsewhere is not where the click was), else
// in the corner of the work area nearest the panel (the end where trays sit; the top right without
// panels). It opens just past the edge of the panel the anchor is on, centred on the anchor along
// that edge, moved as little as needed to lie wholly inside the work area.
QPoint popoverPosition(const IconEvidence& evidence, const QSize& size, const DesktopArea& area);
