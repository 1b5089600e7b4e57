#include "platform/update/AppcastUpdater.h"

#include <utility>

AppcastUpdater::AppcastUpdater(QUrl feedURL, QString currentVersion, QObject* parent)
    : QObject(parent)
    , m_feedURL(std::move(feedURL))
    , m_currentVersion(std::move(currentVersion))
{
}

void AppcastUpdater::checkForUpdates(QObject* sender)
{
    Q_UNUSED(sender);
}
