#include "player/NowPlaying.h"

#include "config/Logging.h"
#include "player/TextCase.h"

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
        if (!self)
            return;
        if (request < self->m_applied) {
            qCDebug(lcPoller) << "poll" << request << "answered after a later one: dropped";
            return;
        }
        if (const auto* failure = std::get_if<HttpFailure>(&result))
            qCDebug(lcPoller) << "poll" << request << "failed:" << failure->message;
        Track::fromResponse(result, [&self, request](const std::shared_ptr<const Track>& record) {
            if (!record || !record->title() || !record->artist()) {
                qCDebug(lcPoller) << "poll" << request << "has no track on air";
                return;
            }
            qCDebug(lcPoller) << "poll" << request << "on air:" << *record->artist() << "-"
                              << *record->title();
            self->m_applied = request;
            self->updateTrack(record);
        });
    });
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
