#pragma once

#include "platform/Workspace.h"

// Workspace on the XDG desktop: applications are the desktop entries under the XDG data
// directories, and URLs go to the desktop's handler for their scheme (xdg-open).
class XdgWorkspace : public Workspace
{
  public:
    XdgWorkspace() = default;

    std::optional<QString> fullPathForApplication(const QString& name) const override;
    bool openURL(const QUrl& url) override;
};
