#pragma once

#include "platform/HistoryStore.h"

#include <QByteArray>
#include <QList>

// The liked tracks as CSV (RFC 4180), in UTF-8: a header line, then one line a track with its
// artist, title and when it was first heard (ISO 8601, with its offset from UTC), in the order
// given. Lines end in CRLF; a field holding a comma, a quote or a line break is quoted.
QByteArray likedTracksCsv(const QList<PlayedTrack>& tracks);
