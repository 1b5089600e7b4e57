#pragma once

#include "platform/UserDefaults.h"

#include <QSettings>

// UserDefaults whose user domain is a QSettings file under the XDG config directory
// (~/.config/palmora/palmora.conf); registered values stay in memory.
class SettingsUserDefaults : public UserDefaults
{
  public:
    SettingsUserDefaults();
    explicit SettingsUserDefaults(const QString& fileName);

    void registerDefaults(const QVariantMap& values) override;
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

  private:
    QSettings m_settings;
    QVariantMap m_registered;
};
