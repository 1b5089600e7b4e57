#pragma once

#include "platform/HttpClient.h"

#include <QList>
#include <QUrl>
#include <vector>

// Records each GET and holds its completion until the test answers it.
class FakeHttpClient : public HttpClient
{
  public:
    void getJSON(const QUrl& url, Completion completion) override
    {
        urls << url;
        pending.push_back(std::move(completion));
    }

    // Answers the oldest request still waiting; false when none is.
    bool completeNext(const HttpResult& result)
    {
        if (pending.empty())
            return false;
        Completion completion = std::move(pending.front());
        pending.erase(pending.begin());
        completion(result);
        return true;
    }

    QList<QUrl> urls;
    std::vector<Completion> pending;
};
