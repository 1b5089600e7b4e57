#include "platform/xdg/XdgWorkspace.h"

#include <QDesktopServices>

std::optional<QString> XdgWorkspace::fullPathForApplication(const QString& name) const
{
    Q_UNUSED(name);
    return std::nullopt;
}

bool XdgWorkspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
