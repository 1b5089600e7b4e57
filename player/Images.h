#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;

// The application's image resource of that name (":/images/<name>.svg"), or a null icon when the
// resource is not there. The icon renders the drawing afresh for each size and device pixel ratio
// it is asked for, so buttons, menus and the tray show it sharp on any screen.
QIcon imageNamed(const QString& name);

// The image of that name drawn at a set size (logical pixels; less where a smaller one is asked
// for, keeping its proportions), rendered afresh for each device pixel ratio; its one available
// size is that size. A null icon when there is no such resource.
QIcon imageNamed(const QString& name, const QSize& size);

// The drawing's own size in logical pixels (its width and height), or an empty size when there is
// no such resource.
QSize imageSize(const QString& name);

// The image of that name rendered for a screen of that device pixel ratio: logicalSize ×
// devicePixelRatio device pixels (rounded), the drawing fitted in and centred, the pixmap marked
// with the ratio so that it is drawn at logicalSize. A null pixmap when there is no such resource.
QPixmap pixmapNamed(const QString& name, const QSize& logicalSize, qreal devicePixelRatio);

// Shows the image of that name in the label at its own size, rendered for the label's screen, and
// renders it again whenever the label moves to a screen of another device pixel ratio.
void showImage(QLabel* label, const QString& name);
