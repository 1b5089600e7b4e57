#include "platform/qt/BoundedGet.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

void forgetBetweenRequests(QNetworkAccessManager& manager)
{
    manager.setCookieJar(nullptr);
    manager.setCache(nullptr);
}

void boundedGet(QNetworkAccessManager& manager,
                const QUrl& url,
                const QString& userAgent,
                const HttpLimits& limits,
                std::function<void(const BoundedResponse&)> completion)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply* reply = manager.get(request);
    // Every way the request can end goes through here, and only the first one counts.
    auto finish = std::make_shared<std::function<void(const BoundedResponse&)>>(
        [reply, completion = std::move(completion),
         done = false](const BoundedResponse& response) mutable {
            if (done)
                return;
            done = true;
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
            completion(response);
        });
    const auto fail = [finish](const QString& why) { (*finish)(BoundedResponse{why, 0, {}, {}}); };

    // A deadline for the whole transfer: a server that trickles bytes must not outlive it either.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply,
                     [fail] { fail(QStringLiteral("the server did not answer in time")); });
    deadline->start(limits.timeout);

    const qint64 cap = limits.maxBodyBytes;
    const auto tooLarge = [fail, cap] {
        fail(QStringLiteral("the body is larger than %1 bytes").arg(cap));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge, cap] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [tooLarge, cap](qint64 received) {
                         if (received > cap)
                             tooLarge();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish, fail] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            fail(reply->errorString());
            return;
        }
        BoundedResponse response{std::nullopt, status.toInt(), reply->readAll(), std::nullopt};
        if (reply->error() != QNetworkReply::NoError)
            response.transferError = reply->errorString();
        (*finish)(response);
    });
}
