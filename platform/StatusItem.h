#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QMenu;

// The application's item in the desktop's tray. Its button is absent while the desktop has no
// tray, and may come later: a tray host that starts after the application (at login) brings it.
class StatusItem : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual bool hasButton() const = 0;
    // The icon: drawn as it is, or looked up by its name in the desktop's icon theme.
    virtual void setImage(const QIcon& icon) = 0;
    // The button's rectangle in screen coordinates; empty when the tray does not tell.
    virtual QRect buttonGeometry() const = 0;
    // The menu the desktop opens on the button (a right click, or the host's own menu); the caller
    // keeps it alive. Kept until the button comes, when it is absent.
    virtual void setContextMenu(QMenu* menu) = 0;
    // The text shown when the pointer rests on the button.
    virtual void setToolTip(const QString& text) = 0;
    // Whether a primary click on the button may open the menu rather than reach clicked(): the
    // menu then needs an item of its own that shows the popover.
    virtual bool clickMayOpenMenu() const = 0;

  signals:
    // The user clicked the button (the primary click). The host may say where: a point in the
    // screen's pixels, or in its own (see HostPoint.h); (0, 0) when it does not say.
    void clicked(const QPoint& hostPoint);
    // The secondary click (the middle button).
    void secondaryClicked();
    // The button came after the item was made; hasButton() is true from now on. Emitted once.
    void buttonAppeared();
    // The mouse wheel turned over the button, in whole notches: positive is up (away from the
    // user). Not every tray passes the wheel on.
    void wheelTurned(int steps);
    void clickMayOpenMenuChanged(bool mayOpen);
    // The desktop opened the button's menu itself (a StatusNotifierItem host drawing it): the
    // listener is at the tray, wherever the keyboard is.
    void menuOpened();
};
