#include "platform/update/FeedFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>
#include <utility>

FeedFetcher::FeedFetcher(QString userAgent, Limits limits, QObject* parent)
    : QObject(parent)
    , m_userAgent(std::move(userAgent))
    , m_limits(limits)
{
    m_manager.setCookieJar(nullptr);
    m_manager.setCache(nullptr);
}

void FeedFetcher::get(const QUrl& url, Completion completion)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply* reply = m_manager.get(request);
    // Every way the request can end goes through here, and only the first one counts.
    auto finish = std::make_shared<std::function<void(const Result&)>>(
        [reply, completion = std::move(completion), done = false](const Result& result) mutable {
            if (done)
                return;
            done = true;
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
            completion(result);
        });

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
            [finish] { (*finish)(Failure{QStringLiteral("the server did not answer in time")}); });
    deadline->start(m_limits.timeout);

    const qint64 cap = m_limits.maxBodyBytes;
    const auto tooLarge = [finish, cap] {
        (*finish)(Failure{QStringLiteral("the feed is larger than %1 bytes").arg(cap)});
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge, cap] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            tooLarge();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge, cap](qint64 received) {
        if (received > cap)
            tooLarge();
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            (*finish)(Failure{reply->errorString()});
            return;
        }
        if (status.toInt() < 200 || status.toInt() > 299) {
            (*finish)(Failure{QStringLiteral("the server answered HTTP %1").arg(status.toInt())});
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            (*finish)(Failure{reply->errorString()});
            return;
        }
        (*finish)(reply->readAll());
    });
}
