/*
 * Answers each key from three layers, the first that has it winning: values set this run, then the
 * settings file, then the registered defaults. The constructor checks the path with
 * checkSettingsFile before making the QSettings, so a path that cannot be used leaves m_settings
 * null and every setValue reports m_unusable. Stored values of bool keys pass through
 * asRegistered, and each failed write goes to the handler from onSaveFailed, or to standard error
 * when none was given.
 */
#include "platform/qt/SettingsUserDefaults.h"

#include "config/Names.h"
#include "config/Preferences.h"
#include "config/PrintedText.h"
#include "config/UserDirs.h"
#include "platform/qt/SettingsFile.h"

#include <QDir>

SettingsUserDefaults::SettingsUserDefaults()
    : SettingsUserDefaults(userSettingsFile())
{
}

SettingsUserDefaults::SettingsUserDefaults(const QString& fileName)
    : m_fileName(fileName)
{
    const SettingsFileCheck check = checkSettingsFile(m_fileName, QDateTime::currentDateTime());
    if (!check.movedTo.isEmpty())
        printNotice(QStringLiteral("%1 was not a settings file; moved it to %2 and started anew")
                        .arg(m_fileName, check.movedTo));
    // Without a QSettings, value falls back to registered values, and setValue reports the same
    // problem on every call.
    if (check.usable)
        m_settings = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
    else
        m_unusable = check.problem;
}

SettingsUserDefaults::~SettingsUserDefaults() = default;

void SettingsUserDefaults::registerDefaults(const QVariantMap& values)
{
    // A key registered again replaces its earlier value; nothing here is written to the file.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant SettingsUserDefaults::value(const QString& key) const
{
    // m_set comes first, so a value the file refused still reads back as set.
    if (m_set.contains(key))
        return m_set.value(key);
    // A key found nowhere gives the invalid QVariant that QMap::value returns for a missing key.
    if (m_settings && m_settings->contains(key))
        return asRegistered(key, m_settings->value(key));
    return m_registered.value(key);
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_set.insert(key, value);
    if (!m_settings) {
        saveFailed(m_unusable);
        return;
    }
    m_settings->setValue(key, value);
    // Written now rather than at some later moment, so that a failure is known while it can be
    // told.
    m_settings->sync();
    // status() only says that the sync failed, not why, so whyNotWritable probes the disk for a
    // reason.
    if (m_settings->status() != QSettings::NoError)
        saveFailed(whyNotWritable(m_fileName));
}

void SettingsUserDefaults::onSaveFailed(SaveFailed handler)
{
    m_saveFailed = std::move(handler);
}

QVariant SettingsUserDefaults::asRegistered(const QString& key, const QVariant& stored) const
{
    const QVariant registered = m_registered.value(key);
    // Only bool-registered keys are interpreted; any other key, including one never registered,
    // returns the stored variant as it is.
    if (registered.typeId() != QMetaType::Bool)
        return stored;
    if (const std::optional<bool> flag = readBooleanSetting(stored))
        return *flag;
    // m_unreadable is mutable because value is const; it holds the notice to one line per key,
    // however often the key is read. For example, a stored list a,b for a key registered true
    // prints key=a,b and reads as true.
    if (!m_unreadable.contains(key)) {
        m_unreadable.insert(key);
        printNotice(QStringLiteral("%1=%2 in %3 is not yes or no; %1 stays %4")
                        .arg(key, stored.toStringList().join(QLatin1Char(',')), m_fileName,
                             registered.toBool() ? QStringLiteral("yes") : QStringLiteral("no")));
    }
    return registered;
}

void SettingsUserDefaults::saveFailed(const QString& why) const
{
    if (m_saveFailed)
        m_saveFailed(why);
    else
        printNotice(QStringLiteral("could not save a setting: %1").arg(why));
}

QString userSettingsFile()
{
    const QString program = QString::fromLatin1(kProgramName);
    // The program name serves as both the folder and the file name under the XDG config directory.
    return QDir(userConfigHome()).filePath(QStringLiteral("%1/%1.conf").arg(program));
}
