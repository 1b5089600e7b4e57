/*
 * Binds one network manager to a fixed user agent and limits, and passes every GET to boundedGet
 * with them.
 */
#include "platform/qt/BoundedHttp.h"

#include <utility>

BoundedHttp::BoundedHttp(QString userAgent, HttpLimits limits)
    : m_userAgent(std::move(userAgent))
    , m_limits(limits)
{
    // Set once, before any request, so no request sees another's cookies or cached answer.
    forgetBetweenRequests(m_manager);
}

void BoundedHttp::get(const QUrl& url, std::function<void(const BoundedResponse&)> completion)
{
    get(url, {}, std::move(completion));
}

void BoundedHttp::get(const QUrl& url,
                      const HttpValidators& ifChanged,
                      std::function<void(const BoundedResponse&)> completion)
{
    boundedGet(m_manager, url, m_userAgent, m_limits, ifChanged, std::move(completion));
}
