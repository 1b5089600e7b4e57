#pragma once

#include "platform/HttpClient.h"
#include "platform/qt/BoundedHttp.h"

#include <QObject>
#include <optional>

// HttpClient over the application's bounded GETs. Each request is bounded in time and in size, so
// a server that hangs or floods ends in a failure and polling can never pile up requests or
// memory.
class QtHttpClient : public QObject, public HttpClient
{
    Q_OBJECT

  public:
    explicit QtHttpClient(BoundedHttp& http, QObject* parent = nullptr);

    void getJSON(const QUrl& url, Completion completion) override;

  private:
    BoundedHttp& m_http;
};

// Decodes a body as one JSON value of any type (object, array, string, number, boolean or null).
std::optional<QJsonValue> decodeJSON(const QByteArray& body);
