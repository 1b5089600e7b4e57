#pragma once

#include "platform/MediaKeyTap.h"
#include "platform/dbus/MediaKeyRouterWatch.h"
#include "platform/dbus/MprisMediaKeyTap.h"
#include "platform/x11/X11MediaKeyGrab.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

// The desktop's media keys for this process: the MPRIS service on a bus and, on an X11 desktop
// where nothing on that bus routes the media keys, a grab of the play/pause key. The delegate
// hears both as this tap.
class SystemMediaKeyTap : public QObject, public MediaKeyTap, private MediaKeyDelegate
{
    Q_OBJECT

  public:
    // grab is null where there is nothing to grab (not on X11).
    SystemMediaKeyTap(MediaKeyDelegate* delegate,
                      const QDBusConnection& bus,
                      std::unique_ptr<X11MediaKeyGrab> grab,
                      MprisApplicationCalls calls = {},
                      QObject* parent = nullptr);
    ~SystemMediaKeyTap() override;

    void startWatchingMediaKeys() override;
    void stopWatchingMediaKeys() override;
    void setPlaying(bool playing) override;
    void setNowPlaying(const QString& title, const QString& artist) override;
    // The playback volume the desktop's media controls show.
    void setVolume(double volume);

  private:
    void mediaKeyTap(MediaKeyTap* tap, const MediaKeyEvent& event) override;
    void deliver(int keyState);

    MediaKeyDelegate* m_delegate;
    MprisMediaKeyTap m_mpris;
    std::unique_ptr<X11MediaKeyGrab> m_grab;
    MediaKeyRouterWatch m_routers;
};

// The tap on the session bus (with the application's Raise and Quit) and, under X11, the
// application's X server.
std::unique_ptr<SystemMediaKeyTap> makeSystemMediaKeyTap(MediaKeyDelegate* delegate,
                                                         MprisApplicationCalls calls = {});
