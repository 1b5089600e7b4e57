#include "app/SystemMediaKeyTap.h"

#include "platform/MediaKeyWord.h"

// One press, one toggle. The X server gives a grabbed key to exactly one client, the one holding
// the passive grab on the root window. A desktop that routes the media keys to MPRIS players holds
// that grab itself, so ours is refused (BadAccess) and the press reaches us only as an MPRIS call.
// Where our grab succeeds, no other client sees the press, so no MPRIS call can follow from it.
// Routers that take the keys without an X grab (from the compositor, or from raw input events)
// are known by their names on the session bus: while one of them has an owner we hold no grab,
// and we give ours up as soon as one appears.

SystemMediaKeyTap::SystemMediaKeyTap(MediaKeyDelegate* delegate,
                                     const QDBusConnection& bus,
                                     std::unique_ptr<X11MediaKeyGrab> grab,
                                     MprisApplicationCalls calls,
                                     QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_mpris(this, bus, std::move(calls))
    , m_grab(std::move(grab))
    , m_routers(bus)
{
    if (!m_grab)
        return;
    connect(m_grab.get(), &X11MediaKeyGrab::playPausePressed, this,
            [this] { deliver(kMediaKeyStateDown); });
    connect(m_grab.get(), &X11MediaKeyGrab::playPauseReleased, this,
            [this] { deliver(kMediaKeyStateUp); });
    connect(&m_routers, &MediaKeyRouterWatch::routerPresent, m_grab.get(),
            &X11MediaKeyGrab::release);
    connect(&m_routers, &MediaKeyRouterWatch::noRouter, m_grab.get(), &X11MediaKeyGrab::grab);
}

SystemMediaKeyTap::~SystemMediaKeyTap()
{
    stopWatchingMediaKeys();
}

void SystemMediaKeyTap::startWatchingMediaKeys()
{
    m_mpris.startWatchingMediaKeys();
    if (m_grab)
        m_routers.start();
}

void SystemMediaKeyTap::stopWatchingMediaKeys()
{
    m_mpris.stopWatchingMediaKeys();
    m_routers.stop();
    if (m_grab)
        m_grab->release();
}

void SystemMediaKeyTap::setPlaying(bool playing)
{
    m_mpris.setPlaying(playing);
}

void SystemMediaKeyTap::setNowPlaying(const QString& title, const QString& artist)
{
    m_mpris.setNowPlaying(title, artist);
}

void SystemMediaKeyTap::setVolume(double volume)
{
    m_mpris.setVolume(volume);
}

void SystemMediaKeyTap::mediaKeyTap(MediaKeyTap* /*tap*/, const MediaKeyEvent& event)
{
    m_delegate->mediaKeyTap(this, event);
}

void SystemMediaKeyTap::deliver(int keyState)
{
    m_delegate->mediaKeyTap(this, MediaKeyEvent{encodeMediaKey(kMediaKeyPlayPause, keyState)});
}

std::unique_ptr<SystemMediaKeyTap> makeSystemMediaKeyTap(MediaKeyDelegate* delegate,
                                                         MprisApplicationCalls calls)
{
    return std::make_unique<SystemMediaKeyTap>(delegate, QDBusConnection::sessionBus(),
                                               X11MediaKeyGrab::create(), std::move(calls));
}
