#include "platform/update/AppcastUpdater.h"

#include "config/Logging.h"
#include "config/PrintedText.h"
#include "platform/update/UpdateDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <utility>
#include <variant>

namespace {

struct FeedFailure
{
    QString reason;
};
// The feed's bytes, or why there are none.
using FeedBody = std::variant<QByteArray, FeedFailure>;

// Only a complete 2xx answer carries a feed.
FeedBody feedBody(const BoundedResponse& response)
{
    if (response.failure)
        return FeedFailure{*response.failure};
    if (response.status < 200 || response.status > 299)
        return FeedFailure{
            QCoreApplication::translate("AppcastUpdater", "the server answered HTTP %1")
                .arg(response.status)};
    if (response.transferError)
        return FeedFailure{*response.transferError};
    return response.body;
}

} // namespace

AppcastUpdater::AppcastUpdater(QUrl feedURL,
                               QString currentVersion,
                               BoundedHttp& http,
                               QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_feedURL(std::move(feedURL))
    , m_currentVersion(std::move(currentVersion))
{
}

AppcastUpdater::~AppcastUpdater()
{
    // The dialog has no parent to take it along; it goes with the updater that showed it.
    delete m_dialog;
}

void AppcastUpdater::checkForUpdates()
{
    if (m_checking)
        return;
    m_checking = true;
    qCDebug(lcUpdate) << "checking" << redactedUrl(m_feedURL);
    // The network manager is shared and may outlive this updater with the request still running.
    m_http.get(m_feedURL, [self = QPointer<AppcastUpdater>(this)](const BoundedResponse& response) {
        if (!self)
            return;
        self->m_checking = false;
        const FeedBody body = feedBody(response);
        if (const auto* failure = std::get_if<FeedFailure>(&body)) {
            qCDebug(lcUpdate) << "update feed failed:" << failure->reason;
            self->show(failedUpdateCheck(failure->reason, self->m_currentVersion));
        } else {
            self->show(
                evaluateAppcast(parseAppcast(std::get<QByteArray>(body)), self->m_currentVersion));
        }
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
