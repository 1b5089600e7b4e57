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

// What lets a server answer a GET "304 Not Modified": the ETag and the Last-Modified of the
// answer last seen, sent back as If-None-Match and If-Modified-Since. Either may be empty.
struct HttpValidators
{
    QByteArray etag;
    QByteArray lastModified;

    bool isEmpty() const { return etag.isEmpty() && lastModified.isEmpty(); }
};

// How a bounded GET ended: with no answer at all (failure), or with an HTTP answer whose status,
// body, any transfer error and validators are given as they came.
struct BoundedResponse
{
    std::optional<QString> failure;
    int status = 0;
    QByteArray body;
    std::optional<QString> transferError;
    HttpValidators validators{};
};

// Makes a network manager keep nothing between requests: no cookie jar, no cache.
void forgetBetweenRequests(QNetworkAccessManager& manager);

// A plain GET (no query of ours, no body, no cookies, no cache, the given user agent; conditional
// when `ifChanged` holds validators) that ends within the time limit and stops reading past the
// size limit. The completion runs exactly once, on the main thread.
void boundedGet(QNetworkAccessManager& manager,
                const QUrl& url,
                const QString& userAgent,
                const HttpLimits& limits,
                const HttpValidators& ifChanged,
                std::function<void(const BoundedResponse&)> completion);
