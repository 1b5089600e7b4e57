/*
 * Ends a launch's busy feedback by sending the startup "remove" message to the X root window as a
 * chain of 8-bit client messages. The messages come from an input-only window that exists only for
 * the length of this call. Without an X screen, or with an empty id, nothing is sent.
 */
#include "platform/x11/X11LaunchFeedback.h"

#include "config/Logging.h"
#include "platform/x11/StartupMessage.h"
#include "platform/x11/XcbHelpers.h"

#include <cstring>

void endX11Launch(const QString& id)
{
    const std::optional<XcbScreen> x11 = applicationXcbScreen();
    const xcb_screen_t* screen = x11 ? xcbScreen(*x11) : nullptr;
    if (!screen || id.isEmpty())
        return;
    xcb_connection_t* connection = x11->connection;
    // The messages name a window of the sender's own; a passing one will do.
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = sender;
    // The first piece goes out as _NET_STARTUP_INFO_BEGIN. Each later piece goes out as
    // _NET_STARTUP_INFO, switched in after every send.
    event.type = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    for (const QByteArray& piece : startupMessagePieces(startupRemoveMessage(id))) {
        // Each piece is padded to exactly 20 bytes, the size of data8, so the copy fills the
        // message.
        std::memcpy(event.data.data8, piece.constData(), sizeof(event.data.data8));
        // No propagation, delivered to clients that select property-change events on the root
        // window.
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        event.type = more;
    }
    xcb_destroy_window(connection, sender);
    // The sends are only queued, so the flush is what puts them on the wire.
    xcb_flush(connection);
    qCDebug(lcTray) << "launch feedback ended for" << id;
}
