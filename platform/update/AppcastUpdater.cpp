#include "platform/update/AppcastUpdater.h"

#include "platform/update/UpdateDialog.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <utility>

AppcastUpdater::AppcastUpdater(QUrl feedURL, QString currentVersion, QObject* parent)
    : AppcastUpdater(std::move(feedURL), std::move(currentVersion), FeedFetcher::Limits{}, parent)
{
}

AppcastUpdater::AppcastUpdater(QUrl feedURL,
                               QString currentVersion,
                               FeedFetcher::Limits limits,
                               QObject* parent)
    : QObject(parent)
    , m_fetcher(QStringLiteral("Palmora/") + currentVersion, limits)
    , m_feedURL(std::move(feedURL))
    , m_currentVersion(std::move(currentVersion))
{
}

AppcastUpdater::~AppcastUpdater()
{
    // The dialog has no parent to take it along; it goes with the updater that showed it.
    delete m_dialog;
}

void AppcastUpdater::checkForUpdates(QObject* sender)
{
    Q_UNUSED(sender);
    if (m_checking)
        return;
    m_checking = true;
    m_fetcher.get(m_feedURL, [this](const FeedFetcher::Result& result) {
        m_checking = false;
        if (const auto* failure = std::get_if<FeedFetcher::Failure>(&result))
            show(failedUpdateCheck(failure->reason, m_currentVersion));
        else
            show(evaluateAppcast(parseAppcast(std::get<QByteArray>(result)), m_currentVersion));
    });
}

void AppcastUpdater::show(const UpdateCheckResult& result)
{
    // One dialog at a time: a newer answer replaces the one still on screen.
    if (m_dialog)
        m_dialog->close();
    m_dialog = makeUpdateDialog(result, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    m_dialog->show();
    emit checkFinished();
}
