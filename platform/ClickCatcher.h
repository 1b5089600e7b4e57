#pragma once

#include <QObject>

class QWindow;

// A cover over the rest of the screen, just below one window, that takes the presses the display
// would tell the application of nowhere else: an X client of a Wayland compositor hears of no
// click on the compositor's own surfaces or on other programs' windows. A click beside the popover
// then lands on the cover, and the popover closes as a menu does. Invisible, and gone at once
// when uncovered.
class ClickCatcher : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Covers the screen just below `window` (shown, or about to be); covering again restacks it.
    virtual void cover(const QWindow* window) = 0;
    virtual void uncover() = 0;
    virtual bool isCovering() const = 0;

  signals:
    // A press on the cover; it reaches nothing else.
    void pressed();
};
