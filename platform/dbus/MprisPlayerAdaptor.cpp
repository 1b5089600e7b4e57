/*
 * Hands the Player interface's status, metadata, volume and play, pause and stop calls to the tap,
 * which keeps the state and announces its changes; the adaptor stores only the tap.
 */
#include "platform/dbus/MprisPlayerAdaptor.h"

#include "platform/dbus/MprisMediaKeyTap.h"

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisMediaKeyTap* tap)
    : QDBusAbstractAdaptor(tap)
    , m_tap(tap)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_tap->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_tap->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_tap->volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // A client's write is only a request: the tap reads a value below 0 as silence and one above
    // 1.0 as full volume.
    m_tap->requestVolume(volume);
}

void MprisPlayerAdaptor::PlayPause()
{
    m_tap->playPause();
}

void MprisPlayerAdaptor::Play()
{
    m_tap->play();
}

void MprisPlayerAdaptor::Pause()
{
    m_tap->pause();
}

// A live stream has nothing to stop but to pause.
void MprisPlayerAdaptor::Stop()
{
    m_tap->pause();
}
