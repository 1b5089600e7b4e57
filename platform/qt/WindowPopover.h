#pragma once

#include "platform/ClickCatcher.h"
#include "platform/Popover.h"
#include "platform/qt/PopoverPlacement.h"

#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class FocusRing;
class QScreen;
class QWidget;
class QWindow;

// Popover as a frameless popup window: light whatever the desktop's theme, never animated, closed
// by a click outside it where the display reports one (X11, as Qt closes popups), by a press on
// its click catcher where the display reports none (an X client of a Wayland desktop), by Escape,
// and, once it has had the keyboard, when the keyboard goes to a window that is not its own or to
// none (a click on another window on a Wayland desktop). Showing places it from the best evidence
// of where the icon is, just past the panel (see popoverPosition), and places it again from the
// same evidence whenever its content changes its size while shown (the banner giving way to the
// title), so that it stays by the panel, not over it; it asks for the keyboard: Tab walks its
// controls, Space, Return and Enter press the focused button, and a focus ring shows where the
// keyboard is. Assistive technology finds the window in the application's accessibility tree, popup
// though it is.
class WindowPopover : public Popover
{
    Q_OBJECT

  public:
    // The part of a screen the desktop's panels leave to windows.
    using WorkArea = std::function<QRect(const QScreen*)>;

    // Without a work area of its own, the screen's available geometry is taken. The click catcher,
    // where there is one, covers the screen below the popover while it is shown.
    explicit WindowPopover(WorkArea workArea = {},
                           std::unique_ptr<ClickCatcher> catcher = {},
                           QObject* parent = nullptr);
    ~WindowPopover() override;

    void setContent(QWidget* content) override;
    QWidget* content() const override;
    bool isShown() const override;
    void showRelativeTo(const PopoverAnchor& anchor) override;
    void close() override;

    // The popup window itself (for tests and for the window's frame).
    QWidget* window() const;
    // The ring around the control that has the keyboard (for tests).
    FocusRing* focusRing() const;

  private:
    // Where the popover was last shown from.
    struct Placement
    {
        IconEvidence evidence;
        DesktopArea area;
    };

    void focusMoved(QWindow* now);
    void keepInPlace();
    void hidden(bool spontaneous);

    WorkArea m_workArea;
    std::unique_ptr<ClickCatcher> m_catcher;
    std::optional<Placement> m_placement;
    // The popover has had the keyboard since it was last shown.
    bool m_focused = false;
    QPointer<QWidget> m_window;
    QPointer<FocusRing> m_focusRing;
    QPointer<QWidget> m_content;
};

// A light palette built from fixed colours, so the popover reads the same on any desktop theme.
QPalette lightPalette();
