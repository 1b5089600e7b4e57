#pragma once

#include <QtGlobal>
#include <optional>
#include <xcb/xcb.h>

class QByteArray;

// The few things every X11 piece asks of the application's own X connection.

struct XcbScreen
{
    xcb_connection_t* connection;
    int number;
};

// The application's X connection and default screen; none unless it runs on X11.
std::optional<XcbScreen> applicationXcbScreen();

// The atom of that name; XCB_ATOM_NONE when the server cannot say.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

// The screen of that number; null when the server has none.
xcb_screen_t* xcbScreen(const XcbScreen& screen);

// The type of an event a native event filter is given (without the bit of an event another
// client sent); 0 when it is no X event.
quint8 xcbEventType(const QByteArray& eventType, const void* message);
