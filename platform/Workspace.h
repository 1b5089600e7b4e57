#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The desktop's applications and URL handlers.
class Workspace
{
  public:
    virtual ~Workspace() = default;
    // The path of the installed application of that name, or nothing when none is installed.
    virtual std::optional<QString> fullPathForApplication(const QString& name) const = 0;
    // Hands the URL to the desktop's handler for its scheme; false when none took it.
    virtual bool openURL(const QUrl& url) = 0;
};
