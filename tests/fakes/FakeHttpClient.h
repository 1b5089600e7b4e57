#pragma once

#include "platform/HttpClient.h"

#include <QList>
#include <QUrl>
#include <vector>

// Records each GET and holds its completion until the test answers it, with any outcome: a decoded
// body, a failure, or HttpUnchanged for a server's "304 Not Modified".
class FakeHttpClient : public HttpClient
{
  public:
    void getJSON(const QUrl& url, Completion completion) override
    {
        urls << url;
        pending.push_back(std::move(completion));
    }

    // Answers the oldest request still waiting; false when none is.
    bool completeNext(const HttpResult& result) { return completeAt(0, result); }

    // Answers the request waiting at that place (0 is the oldest); false when there is none.
    bool completeAt(std::size_t index, const HttpResult& result)
    {
        if (index >= pending.size())
            return false;
        Completion completion = std::move(pending[index]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        completion(result);
        return true;
    }

    QList<QUrl> urls;
    std::vector<Completion> pending;
};
