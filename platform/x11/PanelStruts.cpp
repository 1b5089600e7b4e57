/*
 * Turns a window's strut values into rectangles on the root window, then trims a screen's
 * rectangle by the ones that touch it. strutRects widens a four-value strut to the twelve-value
 * layout, spanning each whole edge, and makes one rectangle for each edge whose depth is above
 * zero. workAreaLeftBy clips each rectangle to the screen and pushes the matching edge of the
 * screen inward. All rectangles are in root-window pixels, covering every monitor at once.
 */
#include "platform/x11/PanelStruts.h"

#include <algorithm>

namespace {

// The places of _NET_WM_STRUT_PARTIAL's values.
enum Value {
    Left,
    Right,
    Top,
    Bottom,
    LeftStartY,
    LeftEndY,
    RightStartY,
    RightEndY,
    TopStartX,
    TopEndX,
    BottomStartX,
    BottomEndX
};

// Inclusive ends: start 10 and end 59 give 50 pixels. Casting before subtracting keeps an end
// below the start from wrapping around as unsigned.
int span(quint32 start, quint32 end)
{
    return static_cast<int>(end) - static_cast<int>(start) + 1;
}

} // namespace

QList<Strut> strutRects(const QList<quint32>& strut, const QSize& root)
{
    if (strut.size() != 4 && strut.size() != 12)
        return {};
    // The plain strut spans the whole edge.
    QList<quint32> full = strut;
    if (full.size() == 4) {
        const auto w = static_cast<quint32>(root.width() - 1);
        const auto h = static_cast<quint32>(root.height() - 1);
        // Appended in the order of Value from LeftStartY. On a 1920x1080 root, h is 1079 and w is
        // 1919, so the side edges span 1080 pixels and the top and bottom edges span 1920.
        full << 0 << h << 0 << h << 0 << w << 0 << w;
    }
    const auto at = [&full](Value value) { return static_cast<int>(full.at(value)); };
    QList<Strut> struts;
    // A depth of zero reserves nothing on that edge.
    if (at(Left) > 0)
        struts.append({Strut::Edge::Left, QRect(0, at(LeftStartY), at(Left),
                                                span(full.at(LeftStartY), full.at(LeftEndY)))});
    if (at(Right) > 0)
        struts.append(
            {Strut::Edge::Right, QRect(root.width() - at(Right), at(RightStartY), at(Right),
                                       span(full.at(RightStartY), full.at(RightEndY)))});
    if (at(Top) > 0)
        struts.append(
            {Strut::Edge::Top,
             QRect(at(TopStartX), 0, span(full.at(TopStartX), full.at(TopEndX)), at(Top))});
    if (at(Bottom) > 0)
        struts.append({Strut::Edge::Bottom,
                       QRect(at(BottomStartX), root.height() - at(Bottom),
                             span(full.at(BottomStartX), full.at(BottomEndX)), at(Bottom))});
    return struts;
}

QRect workAreaLeftBy(const QRect& screen, const QList<Strut>& struts)
{
    QRect area = screen;
    for (const Strut& strut : struts) {
        // On a root spread over several monitors, a strut on another monitor has an empty
        // intersection and is skipped.
        const QRect on = strut.rect.intersected(screen);
        if (on.isEmpty())
            continue;
        switch (strut.edge) {
        case Strut::Edge::Top:
            // The strut counts only if it reaches this screen's own edge. A top strut that starts
            // part way down, such as one between two stacked monitors, takes nothing. std::max
            // keeps the deepest of several struts on one edge.
            if (on.top() == screen.top())
                area.setTop(std::max(area.top(), on.bottom() + 1));
            break;
        case Strut::Edge::Bottom:
            if (on.bottom() == screen.bottom())
                area.setBottom(std::min(area.bottom(), on.top() - 1));
            break;
        case Strut::Edge::Left:
            if (on.left() == screen.left())
                area.setLeft(std::max(area.left(), on.right() + 1));
            break;
        case Strut::Edge::Right:
            if (on.right() == screen.right())
                area.setRight(std::min(area.right(), on.left() - 1));
            break;
        }
    }
    return area;
}
