#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// What the tray tells of where its icon is: the point of the click the host gave (in its own
// terms, see HostPoint.h; (0, 0) when none) and the icon's rectangle in screen coordinates (empty
// when the tray does not tell).
struct PopoverAnchor
{
    QPoint hostPoint;
    QRect icon;

    friend bool operator==(const PopoverAnchor&, const PopoverAnchor&) = default;
};

// The application's one popover: a light, transient panel shown against the tray icon.
class Popover : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // The widget the popover shows; set once, at launch.
    virtual void setContent(QWidget* content) = 0;
    virtual QWidget* content() const = 0;
    virtual bool isShown() const = 0;
    // Shows the popover at the tray icon, as near as the anchor and the desktop tell, just past
    // the edge of the panel the icon is on and never over it; it takes the keyboard.
    virtual void showRelativeTo(const PopoverAnchor& anchor) = 0;
    virtual void close() = 0;

  signals:
    void closed();
};
