#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The gap between the tray icon and the popover.
inline constexpr int kPopoverGap = 4;

// Where a popover of this size goes against the anchor (screen coordinates): centred under it, or
// above it when it does not fit below (a panel at the bottom of the screen), and moved as little
// as needed to stay on the screen.
QPoint popoverPosition(const QRect& anchor, const QSize& size, const QRect& screen);
