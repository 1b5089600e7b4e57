#pragma once

#include "platform/HttpClient.h"
#include "platform/qt/BoundedHttp.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <optional>

// HttpClient over the application's bounded GETs. Each request is bounded in time and in size, so
// a server that hangs or floods ends in a failure and polling can never pile up requests or
// memory. The validators of the last usable answer are kept per URL, for the next request to
// that URL to be conditional.
class QtHttpClient : public QObject, public HttpClient
{
    Q_OBJECT

  public:
    explicit QtHttpClient(BoundedHttp& http, QObject* parent = nullptr);

    void getJSON(const QUrl& url, Completion completion) override;

  private:
    struct Remembered
    {
        quint64 request = 0; // the request whose answer gave them
        HttpValidators validators;
    };

    void remember(const QUrl& url, quint64 request, const HttpValidators& validators);

    BoundedHttp& m_http;
    quint64 m_sent = 0;
    QHash<QUrl, Remembered> m_validators;
};

// Decodes a body as one JSON value of any type (object, array, string, number, boolean or null),
// as readJsonValue reads it: a document with one odd value is read, not refused.
std::optional<QJsonValue> decodeJSON(const QByteArray& body);
