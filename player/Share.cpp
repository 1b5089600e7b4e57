/*
 * Shares the stored track by opening the first available of two app links, or the web link, and
 * then closes the popover. viewStore opens the store address the same way.
 */
#include "player/MainViewController.h"
#include "player/ShareLinks.h"

#include <QUrl>

void MainViewController::tweet(QObject* /*sender*/)
{
    // Nothing happens until a track with both title and artist is stored, or when the links cannot
    // be built.
    if (!m_track || !m_track->title() || !m_track->artist())
        return;
    const auto links = buildShareLinks(*m_track->title(), *m_track->artist(),
                                       m_services.config.siteURL, m_services.config.shareHost);
    if (!links)
        return;

    Workspace& workspace = m_services.workspace;
    if (workspace.fullPathForApplication(QString::fromLatin1(kTweetbotApp)))
        workspace.openURL(QUrl(links->tweetbot, QUrl::StrictMode));
    else if (workspace.fullPathForApplication(QString::fromLatin1(kTwitterApp)))
        workspace.openURL(QUrl(links->twitter, QUrl::StrictMode));
    else
        workspace.openURL(QUrl(links->web, QUrl::StrictMode));
    m_services.popover.performClose(this);
}

void MainViewController::viewStore(QObject* /*sender*/)
{
    m_services.workspace.openURL(m_services.config.storeURL);
    m_services.popover.performClose(this);
}
