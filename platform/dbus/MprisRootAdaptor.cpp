#include "platform/dbus/MprisRootAdaptor.h"

#include "config/Names.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* parent)
    : QDBusAbstractAdaptor(parent)
{
}

QString MprisRootAdaptor::identity() const
{
    return QString::fromLatin1(kApplicationName);
}

// The name of the desktop entry, without its suffix.
QString MprisRootAdaptor::desktopEntry() const
{
    return QString::fromLatin1(kProgramName);
}
