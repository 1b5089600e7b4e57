#pragma once

#include "platform/AudioPlayer.h"

#include <QString>
#include <optional>

// What the tray button's tooltip says: the application's name; while the stream is being brought
// back (`trouble` not empty), "Reconnecting: " and the reason in a listener's words; else while
// it waits for more of the stream to come in, "Buffering…"; and under it, while a sleep timer
// runs, the minutes left.
QString trayToolTip(const QString& trouble,
                    PlaybackFailure::Cause cause,
                    bool buffering = false,
                    std::optional<int> sleepMinutesLeft = std::nullopt);

// A failure's cause in a few words a listener understands, e.g. "station not found".
QString troubleReason(PlaybackFailure::Cause cause);
