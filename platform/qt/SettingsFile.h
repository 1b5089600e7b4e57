#pragma once

#include <QDateTime>
#include <QString>

// The settings file on disk, apart from what is in it.

// What is at the settings path before it is read.
struct SettingsFileCheck
{
    bool usable = true; // nothing there yet, or a regular file (or a link to one)
    QString movedTo;    // where something other than a file (a folder, a pipe) was moved
    QString problem;    // why the path cannot be used, in one line, when it cannot
};

// Only a regular file is opened: a folder cannot be read, and a pipe would hold the launch until
// someone wrote to it. Anything else there is moved to a name beside it that carries the time.
SettingsFileCheck checkSettingsFile(const QString& path, const QDateTime& now);

// Why the file at `path` cannot be written, in one line, as far as trying to write beside it
// tells: the folder could not be made, is read-only, the disk is full, and the like.
QString whyNotWritable(const QString& path);
