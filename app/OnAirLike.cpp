/*
 * Keeps one button in step with the like of the track on air. A click flips that like through
 * LikedTracks. Any change of the track on air, or of the likes, redraws the button's enabled
 * state, icon, accessible name and tool tip.
 */
#include "app/OnAirLike.h"

#include "player/Images.h"

#include <QAbstractButton>

OnAirLike::OnAirLike(QAbstractButton* button,
                     const HistoryRecorder& recorder,
                     LikedTracks& liked,
                     QObject* parent)
    : QObject(parent)
    , m_button(button)
    , m_recorder(recorder)
    , m_liked(liked)
    , m_heart(imageNamed(QStringLiteral("Heart")))
    , m_filledHeart(imageNamed(QStringLiteral("HeartFilled")))
{
    connect(m_button, &QAbstractButton::clicked, this, &OnAirLike::toggle);
    connect(&m_recorder, &HistoryRecorder::onAirChanged, this, &OnAirLike::update);
    connect(&m_liked, &LikedTracks::changed, this, &OnAirLike::update);
    // Drawn once here, so the button is right before any signal arrives.
    update();
}

void OnAirLike::toggle()
{
    const std::optional<PlayedTrack>& track = m_recorder.onAir();
    if (track)
        m_liked.setLiked(*track, !m_liked.contains(track->artist, track->title));
}

void OnAirLike::update()
{
    const std::optional<PlayedTrack>& track = m_recorder.onAir();
    const bool liked = track && m_liked.contains(track->artist, track->title);
    m_button->setEnabled(track.has_value());
    m_button->setIcon(liked ? m_filledHeart : m_heart);
    m_button->setAccessibleName(liked ? tr("Unlike") : tr("Like"));
    m_button->setToolTip(liked ? tr("Take the like back") : tr("Like the track on air"));
}
