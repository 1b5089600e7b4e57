#pragma once

#include <QObject>
#include <QRect>

class QWidget;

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
    // Shows the popover against the anchor (screen coordinates; an empty rect means the pointer).
    virtual void showRelativeTo(const QRect& anchor) = 0;
    virtual void performClose(QObject* sender) = 0;

  signals:
    void closed();
};
