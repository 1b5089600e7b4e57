/*
 * Tracks whether a system-tray manager holds the X screen's tray selection, and signals when one
 * takes it. create finds the application's own X connection and screen, and the constructor
 * interns the selection and MANAGER atoms once. The constructor also adds the object to the
 * application's native event filters, so each X event passes through nativeEventFilter until the
 * destructor removes it. isTrayPresent asks the server for the selection's owner on every call,
 * while trayAppeared comes only from MANAGER client messages that name this selection.
 */
#include "platform/x11/XEmbedTrayWatch.h"

#include "config/Logging.h"
#include "platform/x11/XcbHelpers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>

std::unique_ptr<XEmbedTrayWatch> XEmbedTrayWatch::create(QObject* parent)
{
    // Without an X11 connection there is nothing to watch, so the caller gets null.
    const std::optional<XcbScreen> x11 = applicationXcbScreen();
    if (!x11)
        return nullptr;
    return std::unique_ptr<XEmbedTrayWatch>(
        new XEmbedTrayWatch(x11->connection, x11->number, parent));
}

XEmbedTrayWatch::XEmbedTrayWatch(xcb_connection_t* connection, int screen, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_selection(
          internAtom(connection, ("_NET_SYSTEM_TRAY_S" + QByteArray::number(screen)).constData()))
    , m_manager(internAtom(connection, "MANAGER"))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedTrayWatch::~XEmbedTrayWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XEmbedTrayWatch::isTrayPresent() const
{
    // Zero is XCB_ATOM_NONE from internAtom when interning failed, and then there is no selection
    // whose owner could be asked for.
    if (m_selection == 0)
        return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
    if (!reply)
        return false;
    const bool owned = reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || m_manager == 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking with 0x7F drops the bit marking an event another client sent, so a tray's broadcast
    // MANAGER message still matches.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // MANAGER: data32 holds the time, the selection taken and the new owner's window.
    if (client->type == m_manager && client->format == 32 &&
        client->data.data32[1] == m_selection) {
        qCDebug(lcTray) << "XEmbed tray appeared";
        emit trayAppeared();
    }
    // Qt's own tray support reads this message too.
    return false;
}
