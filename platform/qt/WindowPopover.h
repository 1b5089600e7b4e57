#pragma once

#include "platform/Popover.h"

#include <QPointer>

class FocusRing;
class QWidget;

// Popover as a frameless popup window: light whatever the desktop's theme, never animated, closed
// by a click outside it or by Escape (as Qt closes popups). Showing raises it against the anchor
// (under it, or above it near the bottom of the screen; at the pointer when the anchor is empty)
// and gives it the keyboard: Tab walks its controls, Space, Return and Enter press the focused
// button, and a focus ring shows where the keyboard is. Assistive technology finds the window in
// the application's accessibility tree, popup though it is.
class WindowPopover : public Popover
{
    Q_OBJECT

  public:
    explicit WindowPopover(QObject* parent = nullptr);
    ~WindowPopover() override;

    void setContent(QWidget* content) override;
    QWidget* content() const override;
    bool isShown() const override;
    void showRelativeTo(const QRect& anchor) override;
    void performClose(QObject* sender) override;

    // The popup window itself (for tests and for the window's frame).
    QWidget* window() const;
    // The ring around the control that has the keyboard (for tests).
    FocusRing* focusRing() const;

  private:
    QPointer<QWidget> m_window;
    QPointer<FocusRing> m_focusRing;
    QPointer<QWidget> m_content;
};

// A light palette built from fixed colours, so the popover reads the same on any desktop theme.
QPalette lightPalette();
