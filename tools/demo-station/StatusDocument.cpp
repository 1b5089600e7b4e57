#include "StatusDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace demostation {

namespace {

constexpr qint64 kHistoryLength = 5;

QJsonObject trackObject(const StatusInput& input, const TrackSlot& slot)
{
    return {
        {QStringLiteral("title"), slot.track().title()},
        {QStringLiteral("start_time"),
         input.launchedAt.toUTC().addMSecs(slot.startMs).toString(Qt::ISODateWithMs)},
        {QStringLiteral("artwork_url"), QJsonValue::Null},
    };
}

} // namespace

// Builds the status JSON from one snapshot. The slot on air at msSinceLaunch becomes
// current_track, and only that entry carries the tone.
QByteArray statusDocument(const StatusInput& input)
{
    const TrackSlot current = input.schedule.slotAtMs(input.msSinceLaunch);

    QJsonObject currentTrack = trackObject(input, current);
    currentTrack.insert(QStringLiteral("tone_hz"), current.track().toneHz);

    QJsonArray history;
    const qint64 lengthMs = qint64(input.schedule.trackLengthSeconds()) * 1000;
    // Runs from the slot before the current one back at most five slots and stops at slot 0. For
    // slot 8 this gives 7 down to 3; at slot 0 the history is empty. Each slot is rebuilt from its
    // number, because its start is number times length.
    for (qint64 n = current.number - 1; n >= 0 && n >= current.number - kHistoryLength; --n)
        history.append(trackObject(input, TrackSlot{n, n * lengthMs}));

    const QJsonObject document{
        {QStringLiteral("station_id"), input.stationId}, {QStringLiteral("online"), true},
        {QStringLiteral("current_track"), currentTrack}, {QStringLiteral("history"), history},
        {QStringLiteral("listeners"), input.listeners},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

} // namespace demostation
