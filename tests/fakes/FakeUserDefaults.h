/*
 * Keeps registered defaults and user-set values in two maps; value prefers the user's entry and
 * falls back to the registered one, so a later registration never hides a value already set.
 */
#pragma once

#include "platform/UserDefaults.h"

#include <QStringList>

// Both domains in memory; records each registration by its keys.
class FakeUserDefaults : public UserDefaults
{
  public:
    void registerDefaults(const QVariantMap& values) override
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            registered.insert(it.key(), it.value());
        // One list of keys is appended per call, even when the map is empty.
        registrations << values.keys();
    }
    QVariant value(const QString& key) const override
    {
        return user.contains(key) ? user.value(key) : registered.value(key);
    }
    void setValue(const QString& key, const QVariant& value) override { user.insert(key, value); }

    QVariantMap registered;
    QVariantMap user;
    QList<QStringList> registrations;
};
