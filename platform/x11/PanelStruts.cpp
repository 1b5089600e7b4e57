#include "platform/x11/PanelStruts.h"

#include <algorithm>

namespace {

enum Strut {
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

int span(quint32 start, quint32 end)
{
    return static_cast<int>(end) - static_cast<int>(start) + 1;
}

} // namespace

QList<QRect> strutRects(const QList<quint32>& strut, const QSize& root)
{
    if (strut.size() != 4 && strut.size() != 12)
        return {};
    // The plain strut spans the whole edge.
    QList<quint32> full = strut;
    if (full.size() == 4) {
        const auto w = static_cast<quint32>(root.width() - 1);
        const auto h = static_cast<quint32>(root.height() - 1);
        full << 0 << h << 0 << h << 0 << w << 0 << w;
    }
    const auto depth = [&full](Strut side) { return static_cast<int>(full.at(side)); };
    QList<QRect> rects;
    if (depth(Left) > 0)
        rects << QRect(0, static_cast<int>(full.at(LeftStartY)), depth(Left),
                       span(full.at(LeftStartY), full.at(LeftEndY)));
    if (depth(Right) > 0)
        rects << QRect(root.width() - depth(Right), static_cast<int>(full.at(RightStartY)),
                       depth(Right), span(full.at(RightStartY), full.at(RightEndY)));
    if (depth(Top) > 0)
        rects << QRect(static_cast<int>(full.at(TopStartX)), 0,
                       span(full.at(TopStartX), full.at(TopEndX)), depth(Top));
    if (depth(Bottom) > 0)
        rects << QRect(static_cast<int>(full.at(BottomStartX)), root.height() - depth(Bottom),
                       span(full.at(BottomStartX), full.at(BottomEndX)), depth(Bottom));
    return rects;
}

QRect workAreaLeftBy(const QRect& screen, const QList<QRect>& panels)
{
    QRect area = screen;
    for (const QRect& panel : panels) {
        const QRect on = panel.intersected(screen);
        if (on.isEmpty())
            continue;
        const bool horizontal = on.width() >= on.height();
        if (horizontal && on.top() == screen.top())
            area.setTop(std::max(area.top(), on.bottom() + 1));
        else if (horizontal && on.bottom() == screen.bottom())
            area.setBottom(std::min(area.bottom(), on.top() - 1));
        else if (!horizontal && on.left() == screen.left())
            area.setLeft(std::max(area.left(), on.right() + 1));
        else if (!horizontal && on.right() == screen.right())
            area.setRight(std::min(area.right(), on.left() - 1));
    }
    return area;
}
