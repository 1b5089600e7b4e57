#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

// How long a request may take and how large its body may be.
struct HttpLimits
{
    std::chrono::milliseconds timeout{10000};
    qint64 maxBodyBytes = 1024 * 1024;
};

// How a bounded GET ended: with no answer at all (failure), or with an HTTP answer whose status,
// body and any transfer error are given as they came.
struct BoundedResponse
{
    std::optional<QString> failure;
    int status = 0;
    QByteArray body;
    std::optional<QString> transferError;
};

// Makes a network manager keep nothing between requests: no cookie jar, no cache.
void forgetBetweenRequests(QNetworkAccessManager& manager);

// A plain GET (no query of ours, no body, no cookies, no cache, the given user agent) that ends
// within the time limit and stops reading past the size limit. The completion runs exactly once,
// on the main thread.
void boundedGet(QNetworkAccessManager& manager,
                const QUrl& url,
                const QString& userAgent,
                const HttpLimits& limits,
                std::function<void(const BoundedResponse&)> completion);
