#pragma once

#include "station/HttpResult.h"

#include <QUrl>
#include <functional>

// A plain GET whose body is decoded as JSON. The completion runs exactly once, on the main thread,
// with the decoded value (whatever the HTTP status) or a failure.
class HttpClient
{
  public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    virtual void getJSON(const QUrl& url, Completion completion) = 0;
};
