#pragma once

#include "station/HttpResult.h"

#include <QUrl>
#include <functional>

// A GET whose body is decoded as JSON. The completion runs exactly once, on the main thread,
// with the decoded value (whatever the HTTP status) or a failure. When the latest HTTP answer
// from the same URL was a 200 whose body decoded, with an ETag or a Last-Modified, the next
// request sends them back (If-None-Match, If-Modified-Since), and a "304 Not Modified" completes
// with HttpUnchanged: that answer's document still stands. A server that gives neither validator
// never sees a conditional request and so never gives HttpUnchanged.
class HttpClient
{
  public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    virtual void getJSON(const QUrl& url, Completion completion) = 0;
};
