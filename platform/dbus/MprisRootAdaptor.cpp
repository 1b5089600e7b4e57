/*
 * Answers the root MPRIS interface: CanRaise, CanQuit, Raise and Quit follow the calls the tap was
 * given, and Identity and DesktopEntry come from the application's configured names.
 */
#include "platform/dbus/MprisRootAdaptor.h"

#include "config/Names.h"
#include "platform/dbus/MprisMediaKeyTap.h"

MprisRootAdaptor::MprisRootAdaptor(MprisMediaKeyTap* tap)
    : QDBusAbstractAdaptor(tap)
    , m_tap(tap)
{
}

bool MprisRootAdaptor::canQuit() const
{
    return m_tap->canQuit();
}

bool MprisRootAdaptor::canRaise() const
{
    return m_tap->canRaise();
}

void MprisRootAdaptor::Raise()
{
    m_tap->raise();
}

void MprisRootAdaptor::Quit()
{
    m_tap->quit();
}

QString MprisRootAdaptor::identity() const
{
    return QString::fromLatin1(kApplicationName);
}

// The name of the installed desktop entry, without its suffix.
QString MprisRootAdaptor::desktopEntry() const
{
    return QString::fromLatin1(kApplicationId);
}
