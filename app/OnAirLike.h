#pragma once

#include "history/HistoryRecorder.h"
#include "history/LikedTracks.h"

#include <QIcon>
#include <QObject>

class QAbstractButton;

// The popover's heart: likes the track on air, or takes the like back, and shows which holds: an
// outline or a filled heart, and an accessible name that says so ("Like" or "Unlike"). A like
// shows once the store has kept it. Disabled until a track is on air.
class OnAirLike : public QObject
{
    Q_OBJECT

  public:
    OnAirLike(QAbstractButton* button,
              const HistoryRecorder& recorder,
              LikedTracks& liked,
              QObject* parent = nullptr);

  private:
    void toggle();
    void update();

    QAbstractButton* m_button;
    const HistoryRecorder& m_recorder;
    LikedTracks& m_liked;
    const QIcon m_heart;
    const QIcon m_filledHeart;
};
