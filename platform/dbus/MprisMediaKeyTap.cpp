#include "platform/dbus/MprisMediaKeyTap.h"

#include "platform/dbus/MediaKeyWord.h"
#include "platform/dbus/MprisPlayerAdaptor.h"
#include "platform/dbus/MprisRootAdaptor.h"
#include "platform/x11/X11MediaKeyGrab.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <algorithm>

// One press, one toggle. The X server gives a grabbed key to exactly one client, the one holding
// the passive grab on the root window. A desktop that routes the media keys to MPRIS players holds
// that grab itself, so ours is refused (BadAccess) and the press reaches us only as an MPRIS call.
// Where our grab succeeds, no other client sees the press, so no MPRIS call can follow from it.
// Routers that take the keys without an X grab (from the compositor, or from raw input events)
// are known by their names on the session bus: while one of them has an owner we hold no grab,
// and we give ours up as soon as one appears.

namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// The bus refuses the name rather than queueing us behind another instance.
constexpr uint kDoNotQueue = 4;

const QStringList& mediaKeyRouters()
{
    static const QStringList names{
        QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"),
        QStringLiteral("org.gnome.SettingsDaemon"),
        QStringLiteral("org.mate.SettingsDaemon"),
        QStringLiteral("org.kde.kglobalaccel"),
    };
    return names;
}

QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
}

} // namespace

MprisMediaKeyTap::MprisMediaKeyTap(MediaKeyDelegate* delegate,
                                   const QDBusConnection& bus,
                                   X11MediaKeyGrab* grab,
                                   MprisApplicationCalls calls,
                                   QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_bus(bus)
    , m_grab(grab)
    , m_calls(std::move(calls))
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!m_grab)
        return;
    m_grab->setParent(this);
    connect(m_grab, &X11MediaKeyGrab::playPausePressed, this, [this] {
        m_delegate->mediaKeyTap(
            this, MediaKeyEvent{encodeMediaKey(kMediaKeyPlayPause, kMediaKeyStateDown)});
    });
    connect(m_grab, &X11MediaKeyGrab::playPauseReleased, this, [this] {
        m_delegate->mediaKeyTap(
            this, MediaKeyEvent{encodeMediaKey(kMediaKeyPlayPause, kMediaKeyStateUp)});
    });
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
    if (m_bus.isConnected()) {
        m_bus.registerObject(QString::fromLatin1(kMprisObjectPath), this,
                             QDBusConnection::ExportAdaptors);
        auto request = busCall(QStringLiteral("RequestName"));
        request << QString::fromLatin1(kMprisServiceName) << kDoNotQueue;
        m_bus.asyncCall(request);
    }
    if (!m_grab)
        return;
    if (m_bus.isConnected()) {
        m_routerWatcher = new QDBusServiceWatcher(this);
        m_routerWatcher->setConnection(m_bus);
        m_routerWatcher->setWatchedServices(mediaKeyRouters());
        connect(m_routerWatcher, &QDBusServiceWatcher::serviceRegistered, m_grab,
                &X11MediaKeyGrab::release);
        connect(m_routerWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
                &MprisMediaKeyTap::grabUnlessRouted);
    }
    grabUnlessRouted();
}

void MprisMediaKeyTap::stopWatchingMediaKeys()
{
    if (!m_watching)
        return;
    m_watching = false;
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(QString::fromLatin1(kMprisObjectPath));
        auto release = busCall(QStringLiteral("ReleaseName"));
        release << QString::fromLatin1(kMprisServiceName);
        m_bus.asyncCall(release);
    }
    delete m_routerWatcher;
    m_routerWatcher = nullptr;
    if (m_grab)
        m_grab->release();
}

void MprisMediaKeyTap::grabUnlessRouted()
{
    if (!m_watching || !m_grab)
        return;
    // Without a session bus nothing can route the key but us.
    if (!m_bus.isConnected()) {
        m_grab->grab();
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(busCall(QStringLiteral("ListNames"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                if (!m_watching || reply.isError())
                    return;
                const QStringList names = reply.value();
                const bool routed =
                    std::any_of(mediaKeyRouters().begin(), mediaKeyRouters().end(),
                                [&names](const QString& router) { return names.contains(router); });
                if (routed)
                    m_grab->release();
                else if (!m_grab->isGrabbed())
                    m_grab->grab();
            });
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
    if (m_trackNumber > 0 && title == m_title && artist == m_artist)
        return;
    m_title = title;
    m_artist = artist;
    ++m_trackNumber;
    propertiesChanged({{QStringLiteral("Metadata"), metadata()}});
}

QString MprisMediaKeyTap::playbackStatus() const
{
    return m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisMediaKeyTap::metadata() const
{
    if (m_trackNumber == 0) {
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(
                     QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    }
    // A fresh id per track tells clients that the track changed, not only its text.
    const QString trackId = QStringLiteral("/org/palmora/Palmora/Track/%1").arg(m_trackNumber);
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId))},
        {QStringLiteral("xesam:title"), m_title}};
    if (!m_artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{m_artist});
    return map;
}

void MprisMediaKeyTap::playPause()
{
    deliverPlayPause();
}

void MprisMediaKeyTap::play()
{
    if (!m_playing)
        deliverPlayPause();
}

void MprisMediaKeyTap::pause()
{
    if (m_playing)
        deliverPlayPause();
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
    if (!m_watching || !m_bus.isConnected())
        return;
    auto signal = QDBusMessage::createSignal(QString::fromLatin1(kMprisObjectPath),
                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList{};
    m_bus.send(signal);
}
