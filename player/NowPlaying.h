#pragma once

#include "platform/HttpClient.h"
#include "player/Timer.h"
#include "station/Track.h"

#include <QObject>
#include <QUrl>
#include <memory>

// The track on air: asks the station's status document at once and then every 3 s, maps each
// answer to a record and says what to show and what is new. An answer "unchanged" (304) keeps
// the track as it is. Requests may overlap; an answer older than one already applied is dropped,
// so a slow answer never puts an old track back.
//
// The stream's own title is the second source: a new one asks the document at once (the ticks
// keep their time), so a song change shows within a moment, and while the document fails (no
// answer, or one that is not a status document) the stream's title is what is shown, through the
// same rules. Whenever the document answers, it wins. With neither, a failed answer changes
// nothing; the next tick tries again.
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
    // The stream's own title, as the station sent it (AudioPlayer::streamTitle); repeats and
    // texts with nothing to show are let go.
    void streamTitle(const QString& text);

    // The record stored last, or none yet.
    const std::shared_ptr<const Track>& track() const { return m_track; }

  signals:
    void trackToShow(const std::shared_ptr<const Track>& record);
    // A record with a new title or a new artist was stored.
    void trackStored(const std::shared_ptr<const Track>& record);
    // A new track is on air: the first record, or one with a new title.
    void trackToAnnounce(const std::shared_ptr<const Track>& record);

  private:
    void onAnswer(quint64 request, const HttpResult& result);
    void documentFails();
    void showFromDocument(const std::shared_ptr<const Track>& record);

    HttpClient& m_http;
    const QUrl m_statusURL;
    std::unique_ptr<Timer> m_pollTimer;
    std::shared_ptr<const Track> m_track;
    quint64 m_sent = 0;    // requests sent so far
    quint64 m_applied = 0; // the newest request whose answer was applied
    // What the document's last decoded answer said (none: it was not a status document), which an
    // "unchanged" answer stands for.
    std::shared_ptr<const Track> m_documentTrack;
    QString m_streamText;
    std::shared_ptr<const Track> m_streamTrack; // the stream's last title with something to show
    bool m_documentFailing = false;             // the last answer gave no track
    bool m_showingStream = false;               // the track shown came from the stream
};
