#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

// One stream to play. Made for an address and never changed; a player plays at most one at a time.
class PlayerItem
{
  public:
    explicit PlayerItem(QUrl url)
        : m_url(std::move(url))
    {
    }
    const QUrl& url() const { return m_url; }

  private:
    const QUrl m_url;
};

// Why playback stopped on its own. A recoverable failure may well go away soon if the stream is
// started afresh (a dropped connection, a stall, a server error, no network, no sound output); any
// other is rarely mended soon (a missing or refused stream, a format nothing can decode, a
// certificate refused).
struct PlaybackFailure
{
    // What lies behind a failure, as far as the listener can do something about it.
    enum class Cause {
        ConnectionLost, // anything not below: a drop, a stall, a server error, a refusal
        NotFound,       // the server says there is no such stream, or the address is no stream's
        AccessDenied,   // the server refuses us the stream (HTTP 401 or 403)
        NoNetwork,      // the station's name does not resolve, or its network is unreachable
        NoSoundOutput,  // the audio output could not be opened or failed
        NotAudio,       // the answer is not audio that can be played (e.g. a portal's page)
    };

    QString description;
    bool recoverable = true;
    Cause cause = Cause::ConnectionLost;
};

// Plays one item at a time on the system's default audio output. Only the address-to-sound work is
// the player's; when to pause, resume or reconnect is its owner's.
class AudioPlayer : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Drops the current item, if any, and takes this one (nothing plays until play()).
    virtual void replaceCurrentItem(std::shared_ptr<PlayerItem> item) = 0;
    virtual void play() = 0;
    // Stops the sound; the current item stays.
    virtual void pause() = 0;
    // The loudness as a volume slider shows it (cubic): 0.0 silent to 1.0 the stream as it is,
    // clamped to that range. It stays for every later item and start, until the sound server's
    // mixer moves it (volumeChanged).
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;

  signals:
    // The current item has given sound and keeps giving it.
    void audioStarted();
    // The current item's sound ran dry and waits for more of the stream to come in (true), or
    // plays on (false). A run that ends while it waits says false first.
    void bufferingChanged(bool buffering);
    // The volume was changed outside the player, in the sound server (the desktop's mixer moved
    // the stream): the player plays at it from now on, in every later start too.
    void volumeChanged(double volume);
    // The current item's stream says what is on air, in the text the station sent (an Icecast or
    // SHOUTcast station's "StreamTitle", asked for on every request). Sent as the station sends
    // it, repeats included; unchecked, like anything else from the station.
    void streamTitle(const QString& text);
    // The current item could not start, or stopped giving sound on its own: it ended, failed or
    // stalled. Every failure comes here, once, from the event loop (never inside play()), and
    // only while that item is still the current one and not paused.
    void playbackFailed(const PlaybackFailure& failure);
    // What lies behind the last failure is known better now than when it was said: at most once
    // per failure, and only while its item is still the current one and nothing has started since.
    void failureCauseFound(PlaybackFailure::Cause cause);
};
