#include "player/NowPlaying.h"

#include "player/TextCase.h"

#include <QPointer>

namespace {

constexpr std::chrono::milliseconds kPollInterval{3000};

} // namespace

NowPlaying::NowPlaying(HttpClient& http, QUrl statusURL, const TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_statusURL(std::move(statusURL))
    , m_pollTimer(timers())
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
    m_http.getJSON(m_statusURL, [self = QPointer(this)](const HttpResult& result) {
        if (!self)
            return;
        Track::fromResponse(result, [&self](const std::shared_ptr<const Track>& record) {
            if (record)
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
    // Only a new title counts as a new track; the artist alone does not.
    if (m_track && sameText(*m_track->title(), *record->title()))
        return;
    m_track = record;
    emit trackStored(m_track);
}
