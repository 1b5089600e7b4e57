#include "history/LikedCsv.h"

namespace {

QByteArray field(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\r') &&
        !bytes.contains('\n'))
        return bytes;
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QString isoTime(const QDateTime& time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

QByteArray likedTracksCsv(const QList<PlayedTrack>& tracks)
{
    QByteArray csv("artist,title,first_heard\r\n");
    for (const PlayedTrack& track : tracks)
        csv += field(track.artist) + ',' + field(track.title) + ',' +
               field(isoTime(track.firstSeen)) + "\r\n";
    return csv;
}
