#pragma once

#include <QString>
#include <optional>

using GstMessage = struct _GstMessage;

// The title a TAG message carries (GST_TAG_TITLE: for a radio stream, the "StreamTitle" that
// icydemux reads from the stream's metadata blocks), as UTF-8 text; nothing for any other message
// or for tags without a title. Other tags (the station's name and genre, the bitrate, the codec)
// are no title and give nothing.
std::optional<QString> streamTitleOf(GstMessage* message);
