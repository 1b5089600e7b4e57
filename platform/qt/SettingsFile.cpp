/*
 * Checks the settings path before and after use. checkSettingsFile moves anything but a regular
 * file out of the way under a name carrying the time, so the settings can then be opened there.
 * whyNotWritable turns a failed write into a one-line reason by writing a probe beside the file.
 * The two share no state: the first runs before the settings are opened, the second once a write
 * has failed.
 */
#include "platform/qt/SettingsFile.h"

#include "config/UserDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// About one block of the file system: enough for a full disk to refuse it.
constexpr qsizetype kProbeBytes = 4096;

} // namespace

SettingsFileCheck checkSettingsFile(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    // A dangling link is left for the settings to write through, as to a file not there yet.
    if (!info.exists() || info.isFile())
        return {};
    // The first name tried is the path plus ".not-a-file-" and the time; each later try adds "-2",
    // "-3" and so on. The loop stops at the first name where neither a file nor a link is found,
    // and exists() alone misses a link whose target is gone.
    QString target = QStringLiteral("%1.not-a-file-%2").arg(path, now.toString(u"yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = QStringLiteral("%1.not-a-file-%2-%3")
                     .arg(path, now.toString(u"yyyyMMdd-HHmmss"))
                     .arg(n);
    QFile thing(path);
    if (thing.rename(target))
        return {true, target, {}};
    // On failure usable is false, movedTo stays empty and problem carries Qt's reason for the
    // failed rename.
    return {false,
            {},
            QStringLiteral("%1 is not a file, and could not be moved aside: %2")
                .arg(path, thing.errorString())};
}

QString whyNotWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    const QString folder = info.absolutePath();
    if (const QString notMade = makeFolder(folder); !notMade.isEmpty())
        return notMade;
    // The probe is hidden by its leading dot, and QTemporaryFile removes it when it goes out of
    // scope, so the check leaves nothing behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".%1-XXXXXX").arg(info.fileName())));
    if (!probe.open())
        return QStringLiteral("could not write in %1: %2").arg(folder, probe.errorString());
    if (probe.write(QByteArray(kProbeBytes, '\n')) != kProbeBytes || !probe.flush())
        return QStringLiteral("could not write in %1: %2").arg(folder, probe.errorString());
    // The file's own permission is blamed only once the folder has taken a whole flushed block;
    // when nothing explains the failure, the message only says that it failed.
    if (info.exists() && !info.isWritable())
        return QStringLiteral("could not write %1: the file is read-only").arg(path);
    return QStringLiteral("could not write %1").arg(path);
}
