#include "platform/qt/QtHttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

QtHttpClient::QtHttpClient(const QString& userAgent, Limits limits, QObject* parent)
    : QObject(parent)
    , m_userAgent(userAgent)
    , m_limits(limits)
{
    m_manager.setCookieJar(nullptr);
    m_manager.setCache(nullptr);
}

QtHttpClient::QtHttpClient(const QString& userAgent, QObject* parent)
    : QtHttpClient(userAgent, Limits{}, parent)
{
}

void QtHttpClient::getJSON(const QUrl& url, Completion completion)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply* reply = m_manager.get(request);
    // The one place that calls the completion; every path to the end of the request runs it.
    auto finish = [reply, completion = std::move(completion),
                   done = false](const HttpResult& result) mutable {
        if (done)
            return;
        done = true;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        completion(result);
    };
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));

    // A deadline for the whole transfer: a server that trickles bytes must not outlive it either.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
            [shared] { (*shared)(HttpFailure{QStringLiteral("timed out")}); });
    deadline->start(m_limits.timeout);

    const qint64 cap = m_limits.maxBodyBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, shared, cap](qint64 received) {
        if (received > cap ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            (*shared)(HttpFailure{QStringLiteral("body larger than %1 bytes").arg(cap)});
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, shared] {
        // Only transport errors count: an HTTP error status with a JSON body is still an answer.
        const bool transportFailed =
            reply->error() != QNetworkReply::NoError &&
            !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (transportFailed) {
            (*shared)(HttpFailure{reply->errorString()});
            return;
        }
        if (auto value = decodeJSON(reply->readAll()))
            (*shared)(*value);
        else
            (*shared)(HttpFailure{QStringLiteral("body is not JSON")});
    });
}

std::optional<QJsonValue> decodeJSON(const QByteArray& body)
{
    // QJsonDocument reads only an object or an array at the top; wrapping the body in an array
    // reads any single value, and anything that is not exactly one value fails to parse.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().first();
}
