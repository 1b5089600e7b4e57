#include "platform/dbus/MprisMediaKeyTap.h"

#include "platform/x11/X11MediaKeyGrab.h"

MprisMediaKeyTap::MprisMediaKeyTap(MediaKeyDelegate* delegate,
                                   const QDBusConnection& bus,
                                   X11MediaKeyGrab* grab,
                                   QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_bus(bus)
    , m_grab(grab)
{
    if (m_grab)
        m_grab->setParent(this);
}

MprisMediaKeyTap::~MprisMediaKeyTap() = default;

void MprisMediaKeyTap::startWatchingMediaKeys() {}
void MprisMediaKeyTap::stopWatchingMediaKeys() {}
void MprisMediaKeyTap::setPlaying(bool playing)
{
    m_playing = playing;
}
void MprisMediaKeyTap::setNowPlaying(const QString& title, const QString& artist)
{
    m_title = title;
    m_artist = artist;
}
QString MprisMediaKeyTap::playbackStatus() const
{
    return {};
}
QVariantMap MprisMediaKeyTap::metadata() const
{
    return {};
}
void MprisMediaKeyTap::playPause() {}
void MprisMediaKeyTap::play() {}
void MprisMediaKeyTap::pause() {}
