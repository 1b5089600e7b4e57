#include "platform/qt/BoundedGet.h"

#include "config/PrintedText.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {

// How much of a body the reply may hold before it is taken out.
constexpr qint64 kReadChunk = 64 * 1024;

} // namespace

void forgetBetweenRequests(QNetworkAccessManager& manager)
{
    manager.setCookieJar(nullptr);
    manager.setCache(nullptr);
}

void boundedGet(QNetworkAccessManager& manager,
                const QUrl& url,
                const QString& userAgent,
                const HttpLimits& limits,
                const HttpValidators& ifChanged,
                std::function<void(const BoundedResponse&)> completion)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!ifChanged.etag.isEmpty())
        request.setRawHeader("If-None-Match", ifChanged.etag);
    if (!ifChanged.lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", ifChanged.lastModified);

    QNetworkReply* reply = manager.get(request);
    // The body is taken out of the reply as it comes, so the reply's own buffer stays small. Left
    // to fill, that buffer stops the transfer without a word, and a body that comes in chunks can
    // fill it short of the cap: the request would then hang on to its connection until the
    // deadline instead of being dropped at the cap.
    reply->setReadBufferSize(kReadChunk);
    auto body = std::make_shared<QByteArray>();
    // Our connections hang on this guard, so that ending the request cuts them and only them:
    // the manager's own connections to the reply must stay for abort() to free its connection.
    auto* guard = new QObject(reply);
    // Every way the request can end goes through here, and only the first one counts.
    auto finish = std::make_shared<std::function<void(const BoundedResponse&)>>(
        [reply, guard, completion = std::move(completion),
         done = false](const BoundedResponse& response) mutable {
            if (done)
                return;
            done = true;
            delete guard;
            reply->abort();
            reply->deleteLater();
            completion(response);
        });
    const auto fail = [finish](const QString& why) { (*finish)(BoundedResponse{why, 0, {}, {}}); };

    // A deadline for the whole transfer: a server that trickles bytes must not outlive it either.
    auto* deadline = new QTimer(guard);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, guard, [fail] {
        fail(QCoreApplication::translate("BoundedGet", "the server did not answer in time"));
    });
    deadline->start(limits.timeout);

    const qint64 cap = limits.maxBodyBytes;
    const auto tooLarge = [fail, cap] {
        fail(
            QCoreApplication::translate("BoundedGet", "the body is larger than %1 bytes").arg(cap));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, guard, [reply, tooLarge, cap] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            tooLarge();
    });
    // Never more than one byte past the cap is kept: beyond it the transfer is dropped unread.
    const auto take = [reply, body, tooLarge, cap] {
        body->append(reply->read(cap + 1 - body->size()));
        if (body->size() > cap) {
            tooLarge();
            return false;
        }
        return true;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, guard, take);
    QObject::connect(reply, &QNetworkReply::downloadProgress, guard,
                     [tooLarge, cap](qint64 received) {
                         if (received > cap)
                             tooLarge();
                     });
    QObject::connect(reply, &QNetworkReply::finished, guard, [reply, body, take, finish, fail] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // Qt names the address, credentials and all; the message goes to the log.
            fail(redactCredentials(reply->errorString()));
            return;
        }
        if (!take())
            return;
        BoundedResponse response{std::nullopt,
                                 status.toInt(),
                                 *body,
                                 std::nullopt,
                                 {reply->rawHeader("ETag"), reply->rawHeader("Last-Modified")}};
        if (reply->error() != QNetworkReply::NoError)
            response.transferError = redactCredentials(reply->errorString());
        (*finish)(response);
    });
}
