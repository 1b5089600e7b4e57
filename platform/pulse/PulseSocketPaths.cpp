#include "platform/pulse/PulseSocketPaths.h"

#include <QDir>

namespace {

// "{machine id}unix:/path" is meant for that machine only; the id is not checked, since watching
// a path that another machine's entry names costs nothing.
QString localPath(QString entry)
{
    if (entry.startsWith(u'{')) {
        const qsizetype end = entry.indexOf(u'}');
        if (end < 0)
            return QString();
        entry.remove(0, end + 1);
    }
    if (entry.startsWith(QLatin1String("unix:")))
        entry.remove(0, 5);
    return QDir::isAbsolutePath(entry) ? QDir::cleanPath(entry) : QString();
}

} // namespace

QStringList pulseSocketPaths(const QString& pulseServer,
                             const QString& pulseRuntimePath,
                             const QString& xdgRuntimeDir)
{
    if (!pulseServer.trimmed().isEmpty()) {
        QStringList paths;
        for (const QString& entry : pulseServer.split(u' ', Qt::SkipEmptyParts)) {
            const QString path = localPath(entry);
            if (!path.isEmpty() && !paths.contains(path))
                paths << path;
        }
        return paths;
    }
    if (QDir::isAbsolutePath(pulseRuntimePath))
        return {QDir::cleanPath(pulseRuntimePath + QLatin1String("/native"))};
    if (QDir::isAbsolutePath(xdgRuntimeDir))
        return {QDir::cleanPath(xdgRuntimeDir + QLatin1String("/pulse/native"))};
    return {};
}
