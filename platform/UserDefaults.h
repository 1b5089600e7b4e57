#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Settings in two domains: values registered for this run only (never stored) under the values
// the user has set (stored). A user value wins over a registered one.
class UserDefaults
{
  public:
    virtual ~UserDefaults() = default;

    virtual void registerDefaults(const QVariantMap& values) = 0;
    // The user's value if set, else the registered one, else an invalid QVariant.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;

    bool boolValue(const QString& key) const { return value(key).toBool(); }
};
