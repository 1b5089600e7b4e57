/*
 * Wraps boundedGet around a network manager of its own and turns each bounded response into bytes
 * or a Failure for the completion.
 */
#include "platform/update/FeedFetcher.h"

#include <utility>

FeedFetcher::FeedFetcher(QString userAgent, Limits limits, QObject* parent)
    : QObject(parent)
    , m_userAgent(std::move(userAgent))
    , m_limits(limits)
{
    forgetBetweenRequests(m_manager);
}

void FeedFetcher::get(const QUrl& url, Completion completion)
{
    boundedGet(m_manager, url, m_userAgent, m_limits,
               [completion = std::move(completion)](const BoundedResponse& response) {
                   // Checked in order: a failure reported by boundedGet, a status outside 200 to
                   // 299 such as 304 or 404, then a broken transfer; only then is the body passed
                   // on.
                   if (response.failure) {
                       completion(Failure{*response.failure});
                   } else if (response.status < 200 || response.status > 299) {
                       completion(Failure{
                           QStringLiteral("the server answered HTTP %1").arg(response.status)});
                   } else if (response.transferError) {
                       completion(Failure{*response.transferError});
                   } else {
                       completion(response.body);
                   }
               });
}
