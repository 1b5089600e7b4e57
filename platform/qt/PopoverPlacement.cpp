#include "platform/qt/PopoverPlacement.h"

#include <algorithm>

QPoint popoverPosition(const QRect& anchor, const QSize& size, const QRect& screen)
{
    const int below = anchor.bottom() + 1 + kPopoverGap;
    const int above = anchor.top() - kPopoverGap - size.height();
    int y = below;
    if (below + size.height() > screen.bottom() + 1 && above >= screen.top())
        y = above;
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));

    int x = anchor.left() + (anchor.width() - size.width()) / 2;
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    return {x, y};
}
