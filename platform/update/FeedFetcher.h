#pragma once

#include "platform/qt/BoundedGet.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <chrono>
#include <functional>
#include <variant>

// Fetches the update feed as bytes: a plain GET without cookies or cache, bounded in time and in
// size. The completion runs exactly once, on the main thread, with the body of a 2xx answer or
// the reason it failed.
class FeedFetcher : public QObject
{
    Q_OBJECT

  public:
    using Limits = HttpLimits;
    struct Failure
    {
        QString reason;
    };
    using Result = std::variant<QByteArray, Failure>;
    using Completion = std::function<void(const Result&)>;

    FeedFetcher(QString userAgent, Limits limits, QObject* parent = nullptr);

    void get(const QUrl& url, Completion completion);

  private:
    QNetworkAccessManager m_manager;
    const QString m_userAgent;
    const Limits m_limits;
};
