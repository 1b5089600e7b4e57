#include "platform/qt/QtHttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>

QtHttpClient::QtHttpClient(BoundedHttp& http, QObject* parent)
    : QObject(parent)
    , m_http(http)
{
}

void QtHttpClient::getJSON(const QUrl& url, Completion completion)
{
    m_http.get(url, [completion = std::move(completion)](const BoundedResponse& response) {
        // Any HTTP answer counts, whatever its status: only its body decides.
        if (response.failure) {
            completion(HttpFailure{*response.failure});
        } else if (auto value = decodeJSON(response.body)) {
            completion(*value);
        } else {
            completion(HttpFailure{QStringLiteral("the body is not JSON")});
        }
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
