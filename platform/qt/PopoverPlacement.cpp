#include "platform/qt/PopoverPlacement.h"

#include <algorithm>

namespace {

enum class Edge { Top, Bottom, Left, Right };

// The screen's edge whose panel holds the point: the side on which it lies outside the work area,
// or else the nearest edge of the screen.
Edge edgeOf(const QPoint& point, const DesktopArea& area)
{
    const QRect& work = area.workArea;
    if (point.y() < work.top())
        return Edge::Top;
    if (point.y() > work.bottom())
        return Edge::Bottom;
    if (point.x() < work.left())
        return Edge::Left;
    if (point.x() > work.right())
        return Edge::Right;
    const QRect& screen = area.screen;
    const int distances[] = {point.y() - screen.top(), screen.bottom() - point.y(),
                             point.x() - screen.left(), screen.right() - point.x()};
    const auto nearest = std::min_element(std::begin(distances), std::end(distances));
    return static_cast<Edge>(nearest - std::begin(distances));
}

// The edge with the thickest panel, top first: where a tray is when nothing says more.
Edge panelEdge(const DesktopArea& area)
{
    const QRect& screen = area.screen;
    const QRect& work = area.workArea;
    const int insets[] = {work.top() - screen.top(), screen.bottom() - work.bottom(),
                          work.left() - screen.left(), screen.right() - work.right()};
    const auto thickest = std::max_element(std::begin(insets), std::end(insets));
    return *thickest > 0 ? static_cast<Edge>(thickest - std::begin(insets)) : Edge::Top;
}

// The end of the panel's edge where trays sit: the right of a horizontal panel, the bottom of a
// vertical one.
QPoint cornerOf(Edge edge, const DesktopArea& area)
{
    const QRect& screen = area.screen;
    const QRect& work = area.workArea;
    switch (edge) {
    case Edge::Top:
        return {work.right(), screen.top()};
    case Edge::Bottom:
        return {work.right(), screen.bottom()};
    case Edge::Left:
        return {screen.left(), work.bottom()};
    case Edge::Right:
        return {screen.right(), work.bottom()};
    }
    return {};
}

// A point on a panel whose edge the desktop does not tell (no strut there): the panel is taken to
// be as deep as such panels are, so that the popover opens past it rather than over it.
QRect pointAnchor(const QPoint& point, Edge edge, const DesktopArea& area)
{
    const QRect& screen = area.screen;
    const QRect& work = area.workArea;
    QRect anchor(point, QSize(1, 1));
    switch (edge) {
    case Edge::Top:
        if (work.top() == screen.top())
            anchor.setBottom(std::max(anchor.bottom(), screen.top() + kUnknownPanelDepth - 1));
        break;
    case Edge::Bottom:
        if (work.bottom() == screen.bottom())
            anchor.setTop(std::min(anchor.top(), screen.bottom() - kUnknownPanelDepth + 1));
        break;
    case Edge::Left:
        if (work.left() == screen.left())
            anchor.setRight(std::max(anchor.right(), screen.left() + kUnknownPanelDepth - 1));
        break;
    case Edge::Right:
        if (work.right() == screen.right())
            anchor.setLeft(std::min(anchor.left(), screen.right() - kUnknownPanelDepth + 1));
        break;
    }
    return anchor;
}

int clampInto(int start, int length, int low, int high)
{
    return std::clamp(start, low, std::max(low, high + 1 - length));
}

} // namespace

bool isOnPanel(const QPoint& point, const DesktopArea& area)
{
    const QRect& screen = area.screen;
    if (!screen.contains(point))
        return false;
    return !area.workArea.contains(point) || point.y() < screen.top() + kEdgeBand ||
           point.y() > screen.bottom() - kEdgeBand || point.x() < screen.left() + kEdgeBand ||
           point.x() > screen.right() - kEdgeBand;
}

QPoint popoverPosition(const IconEvidence& evidence, const QSize& size, const DesktopArea& area)
{
    QRect anchor;
    Edge edge = Edge::Top;
    if (evidence.hostPoint && isOnPanel(*evidence.hostPoint, area)) {
        edge = edgeOf(*evidence.hostPoint, area);
        anchor = pointAnchor(*evidence.hostPoint, edge, area);
    } else if (!evidence.icon.isEmpty()) {
        // The tray lies inside its panel, so the icon's own edge stands for the panel's.
        anchor = evidence.icon;
        edge = edgeOf(evidence.icon.center(), area);
    } else if (evidence.pointer && isOnPanel(*evidence.pointer, area)) {
        edge = edgeOf(*evidence.pointer, area);
        anchor = pointAnchor(*evidence.pointer, edge, area);
    } else {
        edge = panelEdge(area);
        anchor = pointAnchor(cornerOf(edge, area), edge, area);
    }

    const QRect& work = area.workArea;
    // Centred on the anchor along the panel's edge.
    int x = anchor.left() + anchor.width() / 2 - size.width() / 2;
    int y = anchor.top() + anchor.height() / 2 - size.height() / 2;
    switch (edge) {
    case Edge::Top:
        y = std::max(anchor.bottom() + 1, work.top()) + kPopoverGap;
        break;
    case Edge::Bottom:
        y = std::min(anchor.top(), work.bottom() + 1) - kPopoverGap - size.height();
        break;
    case Edge::Left:
        x = std::max(anchor.right() + 1, work.left()) + kPopoverGap;
        break;
    case Edge::Right:
        x = std::min(anchor.left(), work.right() + 1) - kPopoverGap - size.width();
        break;
    }
    return {clampInto(x, size.width(), work.left(), work.right()),
            clampInto(y, size.height(), work.top(), work.bottom())};
}
