#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The space panels reserve along the edges of an X screen (EWMH struts), as rectangles.

// The rectangles a window's strut reserves on a root window of this size: _NET_WM_STRUT_PARTIAL's
// twelve values (left, right, top, bottom, then the start and end of each along its edge) or
// _NET_WM_STRUT's four, which span whole edges. Nothing for any other number of values.
QList<QRect> strutRects(const QList<quint32>& strut, const QSize& root);

// The part of a screen the panels leave to windows: each panel along one of the screen's edges
// (wider than deep along the top and bottom, deeper than wide along the sides) takes its depth
// off that edge.
QRect workAreaLeftBy(const QRect& screen, const QList<QRect>& panels);
