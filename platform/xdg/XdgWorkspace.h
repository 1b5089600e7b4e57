#pragma once

#include "platform/Workspace.h"

#include <QStringList>

// Workspace on the XDG desktop. An application is installed when a desktop entry for it (Type
// Application, not Hidden) is found under applications/ in $XDG_DATA_HOME or $XDG_DATA_DIRS,
// subfolders included, named by its Name or by its file name, ignoring case. URLs go to the
// desktop's handler for their scheme (xdg-open).
class XdgWorkspace : public Workspace
{
  public:
    XdgWorkspace() = default;

    std::optional<QString> fullPathForApplication(const QString& name) const override;
    bool openURL(const QUrl& url) override;
};

// The applications/ directories to search, most important first, from the XDG environment.
QStringList xdgApplicationDirs();
