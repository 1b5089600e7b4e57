#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <optional>

// The place of a click as a tray host gives it, turned into Qt's screen coordinates where it is
// one.

// Hosts that give a click's place in their own icon's coordinates (waybar) give small numbers, and
// some give (0, 0) for no place at all: neither says where on the screen the icon is.
inline constexpr int kIconRelativeBound = 48;

inline bool isIconRelativePoint(const QPoint& point)
{
    return point.x() >= 0 && point.x() < kIconRelativeBound && point.y() >= 0 &&
           point.y() < kIconRelativeBound;
}

// A host on X11 gives the X server's pixels; Qt scales each screen's pixels about its top left
// corner by the screen's ratio. None for a point that is on no screen or relative to the icon.
inline std::optional<QPoint> screenPointFromHost(const QPoint& point)
{
    if (isIconRelativePoint(point))
        return std::nullopt;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect native(logical.topLeft(), logical.size() * ratio);
        if (native.contains(point))
            return logical.topLeft() + (point - logical.topLeft()) / ratio;
    }
    return std::nullopt;
}
