/*
 * Fetches the station's status as JSON, turns the answer into a track record through
 * Track::fromResponse, and shows it on the labels. getTrack starts the request and handleStatus
 * takes the answer. updateTrack then shows title and artist, stores the record in m_track and
 * emits trackStored only when the title is new. A notification goes out only for a new title while
 * playing with the popover closed.
 */
#include "player/MainViewController.h"
#include "player/TextCase.h"

#include <QLabel>
#include <QPointer>

void MainViewController::getTrack()
{
    m_services.http.getJSON(m_services.config.statusURL,
                            [self = QPointer(this)](const HttpResult& result) {
                                if (self)
                                    self->handleStatus(result);
                            });
}

void MainViewController::handleStatus(const HttpResult& result)
{
    Track::fromResponse(result, [this](const std::shared_ptr<const Track>& record) {
        if (record)
            updateTrack(record);
    });
}

void MainViewController::updateTrack(const std::shared_ptr<const Track>& record)
{
    if (!record->title() || !record->artist())
        return;
    const QString& title = *record->title();
    const QString& artist = *record->artist();

    m_trackLabel->setHidden(false);
    m_artistLabel->setHidden(false);
    m_loadingLabel->setHidden(true);
    m_trackLabel->setText(upperCased(title));
    m_artistLabel->setText(upperCased(artist));

    // Only a new title counts as a new track; the artist alone does not.
    if (m_track && sameText(*m_track->title(), title))
        return;
    m_track = record;
    emit trackStored(m_track);

    if (m_services.popover.isShown() || !m_isPlaying)
        return;
    m_notificationCenter.deliver(title, artist);
}
