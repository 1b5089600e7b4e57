#pragma once

#include "platform/HttpClient.h"
#include "platform/qt/BoundedGet.h"

#include <QNetworkAccessManager>
#include <QObject>

// HttpClient over QNetworkAccessManager. Each request is bounded in time and in size, so a server
// that hangs or floods ends in a failure and polling can never pile up requests or memory.
class QtHttpClient : public QObject, public HttpClient
{
    Q_OBJECT

  public:
    using Limits = HttpLimits;

    QtHttpClient(const QString& userAgent, Limits limits, QObject* parent = nullptr);
    explicit QtHttpClient(const QString& userAgent, QObject* parent = nullptr);

    void getJSON(const QUrl& url, Completion completion) override;

  private:
    QNetworkAccessManager m_manager;
    const QString m_userAgent;
    const Limits m_limits;
};

// Decodes a body as one JSON value of any type (object, array, string, number, boolean or null).
std::optional<QJsonValue> decodeJSON(const QByteArray& body);
