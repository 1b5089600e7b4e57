#pragma once

#include <QString>

// A track on one line in the station's own spelling, as it is copied: "Artist – Title". Either one
// alone when the other is empty, or when both are the same (a status title without an artist).
QString trackLine(const QString& artist, const QString& title);
