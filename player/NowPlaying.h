#pragma once

#include "platform/HttpClient.h"
#include "player/Timer.h"
#include "station/Track.h"

#include <QObject>
#include <QUrl>
#include <memory>

// The track on air: asks the station's status document at once and then every 3 s, maps each
// answer to a record and says what to show and what is new. A failed or unusable answer changes
// nothing; the next tick tries again. Requests may overlap; an answer older than one already
// applied is dropped, so a slow answer never puts an old track back.
class NowPlaying : public QObject
{
    Q_OBJECT

  public:
    NowPlaying(HttpClient& http,
               QUrl statusURL,
               const TimerFactory& timers,
               QObject* parent = nullptr);
    ~NowPlaying() override;

    // Schedules the repeating poll and asks once at once.
    void start();
    // One request for the status document.
    void getTrack();
    // Once polling has started: asks at once (the network is back) and counts the next interval
    // from now.
    void pollNow();
    // Takes a record with a title and an artist: it is shown; when it differs from the stored one
    // (or none is stored), it is stored; when its title is new, it is announced.
    void updateTrack(const std::shared_ptr<const Track>& record);

    // The record stored last, or none yet.
    const std::shared_ptr<const Track>& track() const { return m_track; }

  signals:
    void trackToShow(const std::shared_ptr<const Track>& record);
    // A record with a new title or a new artist was stored.
    void trackStored(const std::shared_ptr<const Track>& record);
    // A new track is on air: the first record, or one with a new title.
    void trackToAnnounce(const std::shared_ptr<const Track>& record);

  private:
    HttpClient& m_http;
    const QUrl m_statusURL;
    std::unique_ptr<Timer> m_pollTimer;
    std::shared_ptr<const Track> m_track;
    quint64 m_sent = 0;    // requests sent so far
    quint64 m_applied = 0; // the newest request whose answer was applied
};
