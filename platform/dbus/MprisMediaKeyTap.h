#pragma once

#include "config/Names.h"
#include "platform/MediaKeyTap.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class MprisBusName;

inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";

// What the desktop may ask of the application through MPRIS beyond play and pause. Each may be
// empty; the service then says it cannot (or, for the volume, ignores the request).
struct MprisApplicationCalls
{
    // Show the application's window (the popover).
    std::function<void()> raise;
    // End the application through its normal termination.
    std::function<void()> quit;
    // Set the playback volume (0.0 to 1.0); the service shows what setVolume() then says.
    std::function<void(double)> setVolume;
};

// The player as an MPRIS2 service on a bus: what the desktop shows (status, track) follows the
// setters, and the transport calls that change the playing state reach the delegate as a
// play/pause key-down and key-up. Raise and Quit go to the application's calls. It holds the
// player's well-known name (kMprisBusName, or its instance name while another holds that; see
// MprisBusName) while watching.
class MprisMediaKeyTap : public QObject, public MediaKeyTap
{
    Q_OBJECT

  public:
    MprisMediaKeyTap(MediaKeyDelegate* delegate,
                     const QDBusConnection& bus,
                     MprisApplicationCalls calls = {},
                     QObject* parent = nullptr);
    ~MprisMediaKeyTap() override;

    void startWatchingMediaKeys() override;
    void stopWatchingMediaKeys() override;
    void setPlaying(bool playing) override;
    void setNowPlaying(const QString& title, const QString& artist) override;
    // The playback volume the desktop is shown (0.0 to 1.0); a change is announced.
    void setVolume(double volume);

    // What the Player adaptor reads and calls.
    bool isPlaying() const { return m_playing; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    void playPause();
    void play();
    void pause();
    double volume() const { return m_volume; }
    // A client's request: a negative volume means silence, one above 1.0 full volume.
    void requestVolume(double volume);
    // What the root adaptor reads and calls.
    bool canRaise() const { return bool(m_calls.raise); }
    bool canQuit() const { return bool(m_calls.quit); }
    void raise();
    void quit();

  private:
    void deliverPlayPause();
    void propertiesChanged(const QVariantMap& changed);

    MediaKeyDelegate* m_delegate;
    QDBusConnection m_bus;
    MprisApplicationCalls m_calls;
    MprisBusName* m_name;
    bool m_watching = false;
    bool m_playing = true;
    QString m_title;
    QString m_artist;
    int m_trackNumber = 0;
    double m_volume = 1.0;
};
