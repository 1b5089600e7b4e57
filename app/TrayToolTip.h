#pragma once

#include "platform/AudioPlayer.h"

#include <QString>

// What the tray button's tooltip says: the application's name; while the stream is being brought
// back (`trouble` not empty), "Reconnecting: " and the reason in a listener's words; else while
// it waits for more of the stream to come in, "Buffering…".
QString trayToolTip(const QString& trouble, PlaybackFailure::Cause cause, bool buffering = false);

// A failure's cause in a few words a listener understands, e.g. "station not found".
QString troubleReason(PlaybackFailure::Cause cause);
