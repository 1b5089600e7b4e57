#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The space panels reserve along the edges of an X screen (EWMH struts).

// One reserved rectangle and the edge of the root window it is reserved along.
struct Strut
{
    enum class Edge { Left, Right, Top, Bottom };

    Edge edge;
    QRect rect;

    friend bool operator==(const Strut&, const Strut&) = default;
};

// What a window's strut reserves on a root window of this size: _NET_WM_STRUT_PARTIAL's twelve
// values (left, right, top, bottom, then the start and end of each along its edge) or
// _NET_WM_STRUT's four, which span whole edges. Nothing for any other number of values.
QList<Strut> strutRects(const QList<quint32>& strut, const QSize& root);

// The part of a screen the struts leave to windows: each one that reaches the screen along its
// edge takes its depth off that edge, however short it is along it.
QRect workAreaLeftBy(const QRect& screen, const QList<Strut>& struts);
