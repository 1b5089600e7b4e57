/*
 * Presents the application as an MPRIS player so that desktop media keys and clients can reach it.
 * The adaptors made in the constructor export the root and player interfaces.
 * startWatchingMediaKeys() registers the object and claims the bus name, and
 * stopWatchingMediaKeys() undoes both. Play, pause and play-pause calls from clients all become a
 * play-pause press and release sent to the delegate, while volume, raise and quit go to the
 * optional callbacks in m_calls. The setters keep the state clients read and announce each change
 * with PropertiesChanged, but only while watching.
 */
#include "platform/dbus/MprisMediaKeyTap.h"

#include "config/Logging.h"
#include "platform/MediaKeyWord.h"
#include "platform/dbus/MprisBusName.h"
#include "platform/dbus/MprisPlayerAdaptor.h"
#include "platform/dbus/MprisRootAdaptor.h"
#include "platform/dbus/NotificationText.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
} // namespace

MprisMediaKeyTap::MprisMediaKeyTap(MediaKeyDelegate* delegate,
                                   const QDBusConnection& bus,
                                   MprisApplicationCalls calls,
                                   QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_bus(bus)
    , m_calls(std::move(calls))
    , m_name(new MprisBusName(m_bus, QString::fromLatin1(kMprisBusName), this))
{
    // Parented to this object; ExportAdaptors in registerObject publishes them, so they must exist
    // before startWatchingMediaKeys().
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MprisMediaKeyTap::~MprisMediaKeyTap()
{
    stopWatchingMediaKeys();
}

void MprisMediaKeyTap::startWatchingMediaKeys()
{
    if (m_watching)
        return;
    m_watching = true;
    // Without a bus the tap still counts as watching, so a repeated start does nothing and
    // propertiesChanged() stays quiet through its own bus check.
    if (!m_bus.isConnected())
        return;
    if (!m_bus.registerObject(QString::fromLatin1(kMprisObjectPath), this,
                              QDBusConnection::ExportAdaptors))
        qCWarning(lcDbus) << "MPRIS object not registered:" << m_bus.lastError().message();
    // The name is claimed after the object is registered, so a client that sees the name can find
    // the object under it.
    m_name->claim();
}

void MprisMediaKeyTap::stopWatchingMediaKeys()
{
    if (!m_watching)
        return;
    m_watching = false;
    if (!m_bus.isConnected())
        return;
    m_bus.unregisterObject(QString::fromLatin1(kMprisObjectPath));
    // The object goes first and then the name, whose release calls are sent asynchronously.
    m_name->release();
}

void MprisMediaKeyTap::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    propertiesChanged({{QStringLiteral("PlaybackStatus"), playbackStatus()}});
}

void MprisMediaKeyTap::setNowPlaying(const QString& title, const QString& artist)
{
    // The first call always goes through, because m_trackNumber is 0, even with empty text; this
    // moves metadata off the NoTrack id.
    if (m_trackNumber > 0 && title == m_title && artist == m_artist)
        return;
    m_title = title;
    m_artist = artist;
    // Each new title and artist pair gets the next number, which becomes its track id; the third
    // distinct track, for example, gets ".../Track/3".
    ++m_trackNumber;
    propertiesChanged({{QStringLiteral("Metadata"), metadata()}});
}

void MprisMediaKeyTap::setVolume(double volume)
{
    if (volume == m_volume)
        return;
    m_volume = volume;
    propertiesChanged({{QStringLiteral("Volume"), m_volume}});
}

QString MprisMediaKeyTap::playbackStatus() const
{
    return m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisMediaKeyTap::metadata() const
{
    // Before any setNowPlaying(), the MPRIS NoTrack path is the only entry clients get.
    if (m_trackNumber == 0) {
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(
                     QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    }
    // A fresh id per track tells clients that the track changed, not only its text.
    const QString trackId = QStringLiteral("/org/palmora/Palmora/Track/%1").arg(m_trackNumber);
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId))},
        {QStringLiteral("xesam:title"), busText(m_title)}};
    // xesam:artist is a list of strings, and it is left out when there is no artist.
    if (!m_artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{busText(m_artist)});
    return map;
}

void MprisMediaKeyTap::playPause()
{
    deliverPlayPause();
}

void MprisMediaKeyTap::play()
{
    // Only when the state differs, because the delegate knows only play-pause: play() while
    // already playing would otherwise pause.
    if (!m_playing)
        deliverPlayPause();
}

void MprisMediaKeyTap::pause()
{
    if (m_playing)
        deliverPlayPause();
}

void MprisMediaKeyTap::requestVolume(double volume)
{
    // NaN is dropped, because std::clamp would pass it through; any other value is held to 0 to 1,
    // so 1.5 becomes 1.0.
    if (m_calls.setVolume && !std::isnan(volume))
        m_calls.setVolume(std::clamp(volume, 0.0, 1.0));
}

// After the reply to the call has gone out: quitting may end the process before the event loop
// runs again.
void MprisMediaKeyTap::raise()
{
    if (m_calls.raise)
        QMetaObject::invokeMethod(this, m_calls.raise, Qt::QueuedConnection);
}

void MprisMediaKeyTap::quit()
{
    if (m_calls.quit)
        QMetaObject::invokeMethod(this, m_calls.quit, Qt::QueuedConnection);
}

// The delegate decides what a press means; a client's call reads to it as one press and release.
void MprisMediaKeyTap::deliverPlayPause()
{
    m_delegate->mediaKeyTap(this,
                            MediaKeyEvent{encodeMediaKey(kMediaKeyPlayPause, kMediaKeyStateDown)});
    m_delegate->mediaKeyTap(this,
                            MediaKeyEvent{encodeMediaKey(kMediaKeyPlayPause, kMediaKeyStateUp)});
}

void MprisMediaKeyTap::propertiesChanged(const QVariantMap& changed)
{
    // A change made while not watching still updates the stored value but is not announced.
    if (!m_watching || !m_bus.isConnected())
        return;
    auto signal = QDBusMessage::createSignal(QString::fromLatin1(kMprisObjectPath),
                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("PropertiesChanged"));
    // The empty list holds PropertiesChanged's invalidated names, since every change carries its
    // new value.
    signal << kPlayerInterface << changed << QStringList{};
    m_bus.send(signal);
}
