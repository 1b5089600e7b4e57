#include "platform/sql/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool mayBeSqliteDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true; // absent or empty: SQLite makes a new database of it
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) == header;
}

std::optional<QString> moveDatabaseAside(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(QStringLiteral("%1.broken-%2")
                                .arg(info.completeBaseName(), now.toString(u"yyyyMMdd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString target = stem + suffix;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QLatin1String("-wal"));
         ++n)
        target = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);

    if (!QFile::rename(path, target))
        return std::nullopt;
    // The log and the journal may hold the last of what was written: they go with the database,
    // under the names SQLite looks for beside it.
    for (const QLatin1String companion : {QLatin1String("-wal"), QLatin1String("-journal")}) {
        if (QFileInfo::exists(path + companion))
            QFile::rename(path + companion, target + companion);
    }
    QFile::remove(path + QLatin1String("-shm"));
    return target;
}
