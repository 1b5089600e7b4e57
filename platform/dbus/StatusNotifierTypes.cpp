/*
 * Marshals the StatusNotifierItem structures to and from QDBusArgument, each as one D-Bus
 * structure whose fields follow the interface's signature order. It also registers the types with
 * Qt's meta-type system and QtDBus.
 */
#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    // The order must match (iiay): swapping width and height would make hosts draw a 16x22 image
    // as 22x16.
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    // The nested pixmap list goes out as a(iiay) through the list's own registration.
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

void registerStatusNotifierTypes()
{
    // The adaptor's properties name the list by this alias, which QtDBus looks up by name.
    qRegisterMetaType<StatusNotifierPixmapList>("StatusNotifierPixmapList");
    // The element type is registered before the list and the tooltip, both of which marshal it.
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<StatusNotifierPixmapList>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
}
