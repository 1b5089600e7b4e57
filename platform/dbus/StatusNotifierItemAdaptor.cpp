/*
 * Forwards each D-Bus read and call that StatusNotifierItemAdaptor receives to its
 * StatusNotifierItem, and relays the item's change signals out as the interface's own signals.
 */
#include "platform/dbus/StatusNotifierItemAdaptor.h"

#include "config/Names.h"
#include "platform/dbus/StatusNotifierItem.h"

// Parented on the item, so the adaptor lives exactly as long as the item and m_item stays valid
// throughout.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item,
                                                     const QString& menuPath)
    : QDBusAbstractAdaptor(item)
    , m_item(item)
    , m_menuPath(menuPath)
{
    connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
    connect(item, &StatusNotifierItem::toolTipChanged, this,
            &StatusNotifierItemAdaptor::NewToolTip);
}

QString StatusNotifierItemAdaptor::id() const
{
    // Id is the program's fixed name, so it does not change when the title changes.
    return QString::fromLatin1(kProgramName);
}

QString StatusNotifierItemAdaptor::title() const
{
    return m_item->title();
}

QString StatusNotifierItemAdaptor::iconName() const
{
    return m_item->iconName();
}

StatusNotifierPixmapList StatusNotifierItemAdaptor::iconPixmap() const
{
    return m_item->iconPixmaps();
}

StatusNotifierToolTip StatusNotifierItemAdaptor::toolTip() const
{
    return m_item->toolTip();
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item->contextMenu({x, y});
}

// The host's point is passed on unchanged; the item decides what it means.
void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    m_item->activate({x, y});
}

// The point is dropped, because a middle click does the same wherever it lands.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int)
{
    m_item->secondaryActivate();
}

void StatusNotifierItemAdaptor::Scroll(int delta, const QString& orientation)
{
    m_item->scroll(delta, orientation);
}

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString& token)
{
    m_item->provideActivationToken(token);
}
