/*
 * Finds the panels' struts on the application's X screen and takes them off Qt's available
 * geometry. panelStruts gathers candidate windows from _NET_CLIENT_LIST and the root's children,
 * then asks for each window's attributes and both strut properties in one batch. It turns the
 * values of viewable windows into rectangles with strutRects. workArea maps those rectangles into
 * Qt's logical coordinates for the given screen and hands them to workAreaLeftBy. Every call
 * queries the server afresh.
 */
#include "platform/x11/X11WorkArea.h"

#include "platform/x11/PanelStruts.h"
#include "platform/x11/XcbHelpers.h"

#include <QScreen>
#include <QSet>
#include <cstdlib>
#include <memory>

namespace {

// Holds a reply that xcb allocated and frees it with std::free on every return path; a null reply
// is simply empty.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

QList<quint32> cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const auto property = reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A missing property, an error, or a value of another format or type all give an empty list,
    // which callers read as "no strut".
    if (!property || property->format != 32 || property->type != XCB_ATOM_CARDINAL)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(property.get()));
    // The value length is in bytes, so dividing by 4 counts the 32-bit values.
    return QList<quint32>(values, values + xcb_get_property_value_length(property.get()) / 4);
}

xcb_get_property_cookie_t
getCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, quint32 count)
{
    // The length argument counts 32-bit units, so 12 or 4 asks for exactly the strut's values. A
    // delete flag of 0 leaves the property in place.
    return xcb_get_property(connection, 0, window, name, XCB_ATOM_CARDINAL, 0, count);
}

// The windows that may be panels: the root's children, and the clients a window manager lists
// (it may have put them into frames of its own).
QList<xcb_window_t> candidates(xcb_connection_t* connection, xcb_window_t root)
{
    // A set folds a window found both in the client list and among the root's children into one
    // entry.
    QSet<xcb_window_t> windows;
    const xcb_atom_t clientList = internAtom(connection, "_NET_CLIENT_LIST");
    const auto listed = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    if (listed && listed->format == 32 && listed->type == XCB_ATOM_WINDOW) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(listed.get()));
        for (int i = 0; i < xcb_get_property_value_length(listed.get()) / 4; ++i)
            windows.insert(ids[i]);
    }
    const auto tree =
        reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            windows.insert(children[i]);
    }
    // The set's order is unspecified. Nothing depends on it, because workAreaLeftBy takes the
    // deepest strut on each edge whatever the order.
    return windows.values();
}

// From the X server's pixels to Qt's, which scales each screen about its top left corner.
QRect toLogical(const QRect& native, const QScreen* screen)
{
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    // With a ratio of 2 and a screen origin at x 1920, a strut at native x 2000 and 40 wide
    // becomes x 1960 and 20 wide. toAlignedRect rounds outward, so a width of 20.5 still covers
    // 21.
    const QPointF topLeft = origin + QPointF(native.topLeft() - origin) / ratio;
    return QRectF(topLeft, QSizeF(native.size()) / ratio).toAlignedRect();
}

} // namespace

std::unique_ptr<X11WorkArea> X11WorkArea::create()
{
    const std::optional<XcbScreen> x11 = applicationXcbScreen();
    if (!x11)
        return nullptr;
    return std::unique_ptr<X11WorkArea>(new X11WorkArea(x11->connection, x11->number));
}

X11WorkArea::X11WorkArea(xcb_connection_t* connection, int screen)
    : m_connection(connection)
    , m_screen(screen)
{
}

QList<Strut> X11WorkArea::panelStruts() const
{
    xcb_connection_t* const connection = m_connection;
    // The screen is looked up again on each call rather than kept.
    const xcb_screen_t* screen = xcbScreen({m_connection, m_screen});
    if (!screen)
        return {};
    const xcb_atom_t partial = internAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = internAtom(connection, "_NET_WM_STRUT");
    const QList<xcb_window_t> windows = candidates(connection, screen->root);
    // Every request first, then every reply: one round trip rather than one a window.
    struct Asked
    {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t partial;
        xcb_get_property_cookie_t plain;
    };
    QList<Asked> asked;
    // Every cookie is taken before any reply is read; the second loop reads the replies in the
    // same order.
    for (xcb_window_t window : windows)
        asked.append({xcb_get_window_attributes(connection, window),
                      getCardinals(connection, window, partial, 12),
                      getCardinals(connection, window, plain, 4)});
    // Root-window size in X pixels, spanning every monitor; strutRects needs it for full edges and
    // for the right and bottom offsets.
    const QSize root(screen->width_in_pixels, screen->height_in_pixels);
    QList<Strut> struts;
    for (const Asked& question : asked) {
        const auto attributes =
            reply(xcb_get_window_attributes_reply(connection, question.attributes, nullptr));
        QList<quint32> strut = cardinals(connection, question.partial);
        // Both strut replies are collected even when the partial one is used, so no cookie is left
        // pending in xcb. The plain strut stands in only when the partial one is absent.
        const QList<quint32> plainStrut = cardinals(connection, question.plain);
        if (strut.isEmpty())
            strut = plainStrut;
        // An unmapped panel reserves nothing.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            struts << strutRects(strut, root);
    }
    return struts;
}

QRect X11WorkArea::workArea(const QScreen* screen) const
{
    QList<Strut> struts = panelStruts();
    // Every strut is mapped with this screen's ratio and origin. workAreaLeftBy then drops the
    // ones that miss the screen.
    for (Strut& strut : struts)
        strut.rect = toLogical(strut.rect, screen);
    // Starting from availableGeometry means that both the window manager's work area and the
    // struts narrow the result; the deeper of the two wins on each edge.
    return workAreaLeftBy(screen->availableGeometry(), struts);
}
