#pragma once

#include "TrackSchedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace demostation {

// What the status document is built from at one moment.
struct StatusInput
{
    QString stationId;
    TrackSchedule schedule;
    QDateTime launchedAt;
    qint64 msSinceLaunch = 0;
    int listeners = 0;
};

// The station's JSON status document: "current_track" with "title" ("Artist - Song"),
// "start_time" (ISO 8601, UTC), "artwork_url" (null) and "tone_hz" (the tone on air), the tracks
// played before it newest first in "history", and the number of stream "listeners".
QByteArray statusDocument(const StatusInput& input);

} // namespace demostation
