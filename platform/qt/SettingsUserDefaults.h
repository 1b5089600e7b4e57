#pragma once

#include "platform/UserDefaults.h"

#include <QSet>
#include <QSettings>
#include <functional>
#include <memory>

// UserDefaults whose user domain is a QSettings file under the XDG config directory
// (~/.config/palmora/palmora.conf); registered values stay in memory.
//
// Only a regular file is read: anything else at its path is moved aside first (see
// checkSettingsFile). Each value set is written at once; one that could not be written still
// holds for the rest of the run, and the failure is told (onSaveFailed), never lost in silence.
// A key whose registered value is a bool reads the stored value as people write booleans
// (readBooleanSetting); a value that is none of those words gives the registered one, with one
// line on standard error.
class SettingsUserDefaults : public UserDefaults
{
  public:
    // Why a value could not be written, in one line.
    using SaveFailed = std::function<void(const QString& why)>;

    SettingsUserDefaults();
    explicit SettingsUserDefaults(const QString& fileName);
    ~SettingsUserDefaults() override;

    void registerDefaults(const QVariantMap& values) override;
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;

    // Called each time a value could not be written; until one is given, standard error is told.
    void onSaveFailed(SaveFailed handler);

    QString fileName() const { return m_fileName; }

  private:
    QVariant asRegistered(const QString& key, const QVariant& stored) const;
    void saveFailed(const QString& why) const;

    const QString m_fileName;
    // None when something other than a file is at the path and could not be moved.
    std::unique_ptr<QSettings> m_settings;
    QString m_unusable;
    QVariantMap m_registered;
    // What this run set, whether or not the file took it.
    QVariantMap m_set;
    // Keys whose stored value was not read, each said once.
    mutable QSet<QString> m_unreadable;
    SaveFailed m_saveFailed;
};

// The user's settings file: palmora/palmora.conf under the XDG config directory.
QString userSettingsFile();
