/*
 * Copies a track's one-line form, built by trackLine, to the system clipboard.
 */
#include "history/view/TrackClipboard.h"

#include "history/TrackLine.h"

#include <QClipboard>
#include <QGuiApplication>

void copyTrackLine(const QString& artist, const QString& title)
{
    QGuiApplication::clipboard()->setText(trackLine(artist, title));
}
