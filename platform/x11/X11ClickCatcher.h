#pragma once

#include "platform/ClickCatcher.h"

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <memory>

struct xcb_connection_t;
struct xcb_screen_t;

// The click catcher as an X window: the size of the whole X screen, override-redirect, of a
// 32-bit visual and cleared to alpha 0, so that the compositor shows nothing of it. Only an X
// client of XWayland needs it, and there the Wayland compositor blends every window by its alpha;
// where no compositing manager runs, the same window would paint the screen black.
class X11ClickCatcher : public ClickCatcher, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    // Null unless the application is an X client on a Wayland desktop (WAYLAND_DISPLAY set)
    // whose X screen offers a 32-bit true-colour visual and has a compositing manager.
    static std::unique_ptr<X11ClickCatcher> create();
    ~X11ClickCatcher() override;

    void cover(const QWindow* window) override;
    void uncover() override;
    bool isCovering() const override { return m_covering; }

    // The cover's X window, none until it first covers (for tests).
    quint32 coverWindow() const { return m_window; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    X11ClickCatcher(xcb_connection_t* connection, quint32 root, quint32 visual);
    bool makeWindow();

    // X ids; 0 is none.
    xcb_connection_t* m_connection;
    quint32 m_root;
    quint32 m_visual;
    quint32 m_colormap = 0;
    quint32 m_window = 0;
    bool m_covering = false;
};

// The 32-bit true-colour visual of that screen, whose fourth byte is alpha; 0 when it has none.
quint32 argbVisual(xcb_screen_t* screen);
