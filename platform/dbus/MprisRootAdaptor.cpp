#include "platform/dbus/MprisRootAdaptor.h"

#include "config/AppId.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* parent)
    : QDBusAbstractAdaptor(parent)
{
}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("Palmora");
}

// The name of the installed desktop entry, without its suffix.
QString MprisRootAdaptor::desktopEntry() const
{
    return QString::fromLatin1(kDesktopAppId);
}
