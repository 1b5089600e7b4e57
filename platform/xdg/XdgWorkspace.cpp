#include "platform/xdg/XdgWorkspace.h"

#include "platform/xdg/DesktopEntry.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// Desktop entries are small; anything much larger is not one and is not read whole.
constexpr qint64 kMaxEntryBytes = 256 * 1024;

// Directories from an XDG path variable; relative entries are invalid there and are dropped.
QStringList absoluteDirs(const QString& value)
{
    QStringList dirs;
    for (const QString& dir : value.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    }
    return dirs;
}

// The desktop entries of one applications/ directory as (desktop-file id, path), in a stable
// order. The id is the path below the directory with '/' turned into '-'.
QList<std::pair<QString, QString>> entriesIn(const QString& dir)
{
    QList<std::pair<QString, QString>> entries;
    QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    const QDir base(dir);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.append({base.relativeFilePath(path).replace(u'/', u'-'), path});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::optional<DesktopEntry> readEntry(const QString& path)
{
    QFile file(path);
    if (file.size() > kMaxEntryBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseDesktopEntry(QString::fromUtf8(file.readAll()));
}

} // namespace

QStringList xdgApplicationDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList system = absoluteDirs(qEnvironmentVariable("XDG_DATA_DIRS"));
    if (system.isEmpty())
        system << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");

    QStringList dirs;
    for (const QString& dir : QStringList{QDir::cleanPath(home)} + system) {
        const QString applications = dir + QStringLiteral("/applications");
        if (!dirs.contains(applications))
            dirs << applications;
    }
    return dirs;
}

std::optional<QString> XdgWorkspace::fullPathForApplication(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    const QString fileName = name + QStringLiteral(".desktop");
    // An id found in a more important directory shadows the same id further down, so a user's
    // Hidden entry removes a system one.
    QSet<QString> seen;
    for (const QString& dir : xdgApplicationDirs()) {
        for (const auto& [id, path] : entriesIn(dir)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const std::optional<DesktopEntry> entry = readEntry(path);
            if (!entry || !isInstalledApplication(*entry))
                continue;
            const bool named = entry->name.compare(name, Qt::CaseInsensitive) == 0;
            const bool filed =
                QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) == 0 ||
                id.compare(fileName, Qt::CaseInsensitive) == 0;
            if (named || filed)
                return path;
        }
    }
    return std::nullopt;
}

bool XdgWorkspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
