/*
 * Small wrappers over the application's own X connection: finding it and its default screen
 * through Qt's native interface, interning atoms, reading an event's type inside a native event
 * filter, and walking the setup's list of screens.
 */
#include "platform/x11/XcbHelpers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <qguiapplication_platform.h>

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>

std::optional<XcbScreen> applicationXcbScreen()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Both the xcb connection and the Xlib display are required, because the screen number comes
    // from the display.
    if (!x11 || !x11->connection() || !x11->display())
        return std::nullopt;
    return XcbScreen{x11->connection(), XDefaultScreen(x11->display())};
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(name)), name),
        nullptr);
    // A failed request gives no reply; XCB_ATOM_NONE is zero, which callers test for.
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

quint8 xcbEventType(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t")
        return 0;
    return static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F;
}

xcb_screen_t* xcbScreen(const XcbScreen& screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(screen.connection));
    // Screen 2 takes two steps from the first root; if the list runs out first, rem is 0 and the
    // result is null.
    for (int i = 0; it.rem > 0 && i < screen.number; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}
