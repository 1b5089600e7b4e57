#pragma once

#include "platform/Workspace.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

// Knows the applications the test installs; records every URL it is asked to open.
class FakeWorkspace : public Workspace
{
  public:
    std::optional<QString> fullPathForApplication(const QString& name) const override
    {
        lookups << name;
        const auto it = installed.constFind(name);
        return it == installed.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return opens;
    }

    QMap<QString, QString> installed; // name -> path
    mutable QStringList lookups;
    QList<QUrl> opened;
    bool opens = true;
};
