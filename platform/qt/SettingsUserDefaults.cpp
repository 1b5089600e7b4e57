#include "platform/qt/SettingsUserDefaults.h"

#include "config/Names.h"

SettingsUserDefaults::SettingsUserDefaults()
    : m_settings(QSettings::NativeFormat,
                 QSettings::UserScope,
                 QString::fromLatin1(kProgramName),
                 QString::fromLatin1(kProgramName))
{
}

SettingsUserDefaults::SettingsUserDefaults(const QString& fileName)
    : m_settings(fileName, QSettings::NativeFormat)
{
}

void SettingsUserDefaults::registerDefaults(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant SettingsUserDefaults::value(const QString& key) const
{
    return m_settings.contains(key) ? m_settings.value(key) : m_registered.value(key);
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
}
