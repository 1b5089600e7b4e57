#include "platform/x11/X11ClickCatcher.h"

#include "config/Logging.h"
#include "platform/x11/XcbHelpers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Whether a compositing manager blends the windows of that screen by their alpha: it owns the
// screen's _NET_WM_CM_Sn selection, as the Wayland compositors' X window managers do.
bool isComposited(const XcbScreen& screen)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen.number);
    const xcb_atom_t atom = internAtom(screen.connection, name.constData());
    if (atom == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        screen.connection, xcb_get_selection_owner(screen.connection, atom), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

} // namespace

std::unique_ptr<X11ClickCatcher> X11ClickCatcher::create()
{
    // On a plain X server the popover hears of every click outside it.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    const std::optional<XcbScreen> x11 = applicationXcbScreen();
    xcb_screen_t* screen = x11 ? xcbScreen(*x11) : nullptr;
    if (!screen)
        return nullptr;
    // Without both, the catcher would paint the screen black.
    const quint32 visual = argbVisual(screen);
    if (!visual || !isComposited(*x11)) {
        qCInfo(lcTray) << "no see-through windows on the X screen (a 32-bit visual and a"
                          " compositing manager): a click beside the popover will not close it";
        return nullptr;
    }
    return std::unique_ptr<X11ClickCatcher>(
        new X11ClickCatcher(x11->connection, screen->root, visual));
}

X11ClickCatcher::X11ClickCatcher(xcb_connection_t* connection, quint32 root, quint32 visual)
    : m_connection(connection)
    , m_root(root)
    , m_visual(visual)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ClickCatcher::~X11ClickCatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_window != XCB_NONE)
        xcb_destroy_window(m_connection, m_window);
    if (m_colormap != XCB_NONE)
        xcb_free_colormap(m_connection, m_colormap);
    xcb_flush(m_connection);
}

bool X11ClickCatcher::makeWindow()
{
    m_colormap = xcb_generate_id(m_connection);
    xcb_create_colormap(m_connection, XCB_COLORMAP_ALLOC_NONE, m_colormap, m_root, m_visual);
    m_window = xcb_generate_id(m_connection);
    // In the order of their mask bits. A visual other than the parent's needs a border pixel and
    // a colormap of its own; pixel 0 of a 32-bit visual is transparent black.
    const std::array<quint32, 5> values{
        0, 0, 1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, m_colormap};
    const quint32 mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                         XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    const xcb_void_cookie_t made =
        xcb_create_window_checked(m_connection, 32, m_window, m_root, 0, 0, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, m_visual, mask, values.data());
    if (xcb_generic_error_t* error = xcb_request_check(m_connection, made)) {
        qCWarning(lcTray) << "the X server refused the popover's click catcher, error"
                          << error->error_code;
        std::free(error);
        m_window = XCB_NONE;
        xcb_free_colormap(m_connection, m_colormap);
        m_colormap = XCB_NONE;
        return false;
    }
    return true;
}

void X11ClickCatcher::cover(const QWindow* window)
{
    if (!window || (m_window == XCB_NONE && !makeWindow()))
        return;
    // The screen may have grown or shrunk since the last time (a monitor plugged in).
    xcb_get_geometry_reply_t* root =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr);
    if (!root)
        return;
    const std::array<quint32, 6> geometry{0,
                                          0,
                                          root->width,
                                          root->height,
                                          static_cast<quint32>(window->winId()),
                                          XCB_STACK_MODE_BELOW};
    std::free(root);
    const xcb_void_cookie_t placed = xcb_configure_window_checked(
        m_connection, m_window,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
            XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
        geometry.data());
    // Anywhere but right below the window, the cover could lie over it and take its clicks.
    if (xcb_generic_error_t* error = xcb_request_check(m_connection, placed)) {
        qCWarning(lcTray) << "the popover's click catcher could not go below it, error"
                          << error->error_code;
        std::free(error);
        uncover();
        return;
    }
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
    m_covering = true;
}

void X11ClickCatcher::uncover()
{
    if (!m_covering)
        return;
    m_covering = false;
    xcb_unmap_window(m_connection, m_window);
    xcb_flush(m_connection);
}

bool X11ClickCatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    const quint8 type = xcbEventType(eventType, message);
    if (m_window == XCB_NONE || (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE))
        return false;
    // Press and release events share one layout.
    const auto* button = static_cast<const xcb_button_press_event_t*>(message);
    if (button->event != m_window)
        return false;
    // X's buttons 4 to 7 are the wheel's notches: a turn of the wheel is no click, and goes no
    // further either, as beside a menu.
    const bool wheel = button->detail >= 4 && button->detail <= 7;
    if (type == XCB_BUTTON_PRESS && m_covering && !wheel) {
        qCDebug(lcTray) << "a press beside the popover, on its click catcher";
        emit pressed();
    }
    return true;
}

quint32 argbVisual(xcb_screen_t* screen)
{
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem > 0;
         xcb_depth_next(&depth)) {
        if (depth.data->depth != 32)
            continue;
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data);
             visual.rem > 0; xcb_visualtype_next(&visual)) {
            if (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return visual.data->visual_id;
        }
    }
    return 0;
}
