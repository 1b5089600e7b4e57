/*
 * Joins artist and title with an en dash, dropping whichever part is empty or duplicated.
 */
#include "history/TrackLine.h"

QString trackLine(const QString& artist, const QString& title)
{
    if (artist.isEmpty() || artist == title)
        return title;
    if (title.isEmpty())
        return artist;
    return artist + QStringLiteral(" \u2013 ") + title;
}
