#include "platform/dbus/MprisRootAdaptor.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* parent)
    : QDBusAbstractAdaptor(parent)
{
}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("Palmora");
}

// The name of palmora.desktop, without its suffix.
QString MprisRootAdaptor::desktopEntry() const
{
    return QStringLiteral("palmora");
}
