#include "player/NowPlaying.h"

#include "config/Logging.h"
#include "player/TextCase.h"
#include "station/StreamTitle.h"

#include <QPointer>

namespace {

constexpr std::chrono::milliseconds kPollInterval{3000};

} // namespace

NowPlaying::NowPlaying(HttpClient& http,
                       QUrl statusURL,
                       const TimerFactory& timers,
                       QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_statusURL(std::move(statusURL))
    , m_pollTimer(timers("poll"))
{
    connect(m_pollTimer.get(), &Timer::timeout, this, &NowPlaying::getTrack);
}

NowPlaying::~NowPlaying() = default;

void NowPlaying::start()
{
    m_pollTimer->start(kPollInterval, true);
    getTrack();
}

void NowPlaying::getTrack()
{
    const quint64 request = ++m_sent;
    m_http.getJSON(m_statusURL, [self = QPointer(this), request](const HttpResult& result) {
        if (self)
            self->onAnswer(request, result);
    });
}

void NowPlaying::onAnswer(quint64 request, const HttpResult& result)
{
    if (request < m_applied) {
        qCDebug(lcPoller) << "poll" << request << "answered after a later one: dropped";
        return;
    }
    if (std::holds_alternative<HttpUnchanged>(result)) {
        // Nothing to parse: the document the last decoded answer brought still stands.
        qCDebug(lcPoller) << "poll" << request << "unchanged";
        if (!m_documentTrack) {
            documentFails();
            return;
        }
        m_applied = request;
        m_documentFailing = false;
        // Only a track the stream's title put there is replaced: the document wins again.
        if (m_showingStream)
            showFromDocument(m_documentTrack);
        return;
    }
    const auto* failure = std::get_if<HttpFailure>(&result);
    if (failure)
        qCDebug(lcPoller) << "poll" << request << "failed:" << failure->message;
    std::shared_ptr<const Track> record;
    Track::fromResponse(result, [&record](std::shared_ptr<const Track> mapped) {
        if (mapped && mapped->title() && mapped->artist())
            record = std::move(mapped);
    });
    // No answer at all leaves what the last one said standing for a later "unchanged".
    if (!failure)
        m_documentTrack = record;
    if (!record) {
        qCDebug(lcPoller) << "poll" << request << "has no track on air";
        documentFails();
        return;
    }
    qCDebug(lcPoller) << "poll" << request << "on air:" << *record->artist() << "-"
                      << *record->title();
    m_applied = request;
    m_documentFailing = false;
    showFromDocument(record);
}

void NowPlaying::documentFails()
{
    m_documentFailing = true;
    if (!m_streamTrack)
        return;
    qCDebug(lcPoller) << "the stream's title stands in:" << m_streamText;
    m_showingStream = true;
    updateTrack(m_streamTrack);
}

void NowPlaying::showFromDocument(const std::shared_ptr<const Track>& record)
{
    m_showingStream = false;
    updateTrack(record);
}

void NowPlaying::streamTitle(const QString& text)
{
    std::shared_ptr<const Track> record = trackFromStreamTitle(text);
    if (!record || text == m_streamText)
        return;
    qCDebug(lcPoller) << "the stream's title:" << text;
    m_streamText = text;
    m_streamTrack = std::move(record);
    // The document most likely has the new track too: no need to wait for the next tick. The
    // schedule stays: every listener hears the change at about the same moment, and restarting
    // each one's interval then would have them all poll in step from then on.
    if (m_pollTimer->isActive())
        getTrack();
    if (m_documentFailing)
        documentFails();
}

void NowPlaying::pollNow()
{
    if (!m_pollTimer->isActive())
        return;
    m_pollTimer->start(kPollInterval, true);
    getTrack();
}

void NowPlaying::updateTrack(const std::shared_ptr<const Track>& record)
{
    if (!record->title() || !record->artist())
        return;
    emit trackToShow(record);
    // Only a new title counts as a new track; a new artist alone is kept but not announced.
    const bool newTitle = !m_track || !sameText(*m_track->title(), *record->title());
    if (!newTitle && sameText(*m_track->artist(), *record->artist()))
        return;
    m_track = record;
    emit trackStored(m_track);
    if (newTitle)
        emit trackToAnnounce(m_track);
}
