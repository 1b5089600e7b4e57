#pragma once

#include "platform/qt/BoundedGet.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <functional>

// The application's one network manager for its plain GETs: each is bounded by the same limits
// and sent with the same user agent, and nothing is kept between them (see boundedGet).
class BoundedHttp
{
  public:
    explicit BoundedHttp(QString userAgent, HttpLimits limits = {});

    // The completion runs exactly once, on the main thread.
    void get(const QUrl& url, std::function<void(const BoundedResponse&)> completion);
    // The same, sent as a conditional GET with these validators.
    void get(const QUrl& url,
             const HttpValidators& ifChanged,
             std::function<void(const BoundedResponse&)> completion);

  private:
    QNetworkAccessManager m_manager;
    const QString m_userAgent;
    const HttpLimits m_limits;
};
