#pragma once

#include "station/Track.h"

#include <QString>
#include <memory>

// The most of an in-band title that is taken, in UTF-8 bytes: as much as the status client reads
// of a status answer, so that neither source hands the screen, the media controls or a
// notification a longer text.
constexpr qsizetype kMaxStreamTitleBytes = 1024 * 1024;

// The record for a title sent inside the stream ("StreamTitle='Artist - Song';"), which has the
// status title's form: split the same way. Nothing for a text with neither an artist nor a title
// to show (empty, blank, or a bare " - "), nor for one past kMaxStreamTitleBytes.
std::shared_ptr<const Track> trackFromStreamTitle(const QString& text);
