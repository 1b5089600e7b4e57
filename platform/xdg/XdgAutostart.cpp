/*
 * Turns autostart on and off by writing or removing a desktop entry in the given folder, and reads
 * its state back from that file. entryPath joins the folder with the application id. isEnabled
 * parses the file through parseDesktopEntry, and setEnabled writes the text that
 * autostartEntryText builds around execLineFor.
 */
#include "platform/xdg/XdgAutostart.h"

#include "config/AppId.h"
#include "config/UserDirs.h"
#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

XdgAutostart::XdgAutostart(QString directory, QString binaryPath)
    : m_directory(std::move(directory))
    , m_binaryPath(std::move(binaryPath))
{
}

QString XdgAutostart::entryPath() const
{
    return QDir(m_directory).filePath(QStringLiteral("%1.desktop").arg(kApplicationId));
}

bool XdgAutostart::isEnabled() const
{
    // Only a file is read: a pipe put there would hold the menu until someone wrote to it.
    QFile file(entryPath());
    // A missing entry, or one that cannot be opened, counts as off.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Desktops turn an entry off by marking it hidden rather than removing it.
    return !parseDesktopEntry(QString::fromUtf8(file.readAll())).hidden;
}

bool XdgAutostart::setEnabled(bool enabled, QString& error)
{
    const QString path = entryPath();
    if (!enabled) {
        QFile file(path);
        // Disabling deletes the file outright, so an absent file is already success.
        if (!file.exists() || file.remove())
            return true;
        error = QStringLiteral("could not remove %1: %2").arg(path, file.errorString());
        return false;
    }
    // The non-empty text that makeFolder returns is passed on as the error.
    if (const QString notMade = makeFolder(m_directory); !notMade.isEmpty()) {
        error = notMade;
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves the previous entry untouched.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(autostartEntryText(execLineFor(m_binaryPath)).toUtf8()) < 0 || !file.commit()) {
        error = QStringLiteral("could not write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString xdgAutostartDirectory()
{
    return QDir(userConfigHome()).filePath(QStringLiteral("autostart"));
}
