#pragma once

#include <QString>

// Puts the track on the clipboard as one line in the station's own spelling ("Artist – Title",
// see trackLine), where a paste into a search box or a message finds it.
void copyTrackLine(const QString& artist, const QString& title);
