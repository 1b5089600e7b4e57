#include "platform/qt/QtHttpClient.h"

#include "platform/qt/JsonReader.h"

#include <QPointer>

namespace {

constexpr int kOk = 200;
constexpr int kNotModified = 304;

// What one answer gives the caller, and what it leaves for the next request to the same URL to
// send back: new validators, none, or (no value) those kept before.
struct Outcome
{
    HttpResult result;
    std::optional<HttpValidators> keep;
};

Outcome outcomeOf(const BoundedResponse& response, const HttpValidators& sent)
{
    // No answer at all says nothing about the document.
    if (response.failure)
        return {HttpFailure{*response.failure}, std::nullopt};
    // A 304 to a request that sent nothing to compare with is no answer to use (below). One that
    // was asked for may bring the validators afresh; any it leaves out still hold.
    if (response.status == kNotModified && !sent.isEmpty()) {
        const HttpValidators& fresh = response.validators;
        return {HttpUnchanged{}, HttpValidators{fresh.etag.isEmpty() ? sent.etag : fresh.etag,
                                                fresh.lastModified.isEmpty() ? sent.lastModified
                                                                             : fresh.lastModified}};
    }
    // Any HTTP answer counts, whatever its status: only its body decides. Only a whole 200
    // answer that decodes is worth asking about again; after anything else the next request is a
    // plain one, so a 304 never stands for a document that could not be read.
    const std::optional<QJsonValue> value = decodeJSON(response.body);
    const bool usable = value && response.status == kOk && !response.transferError;
    return {value ? HttpResult(*value)
                  : HttpResult(HttpFailure{QStringLiteral("the body is not JSON")}),
            usable ? response.validators : HttpValidators{}};
}

} // namespace

QtHttpClient::QtHttpClient(BoundedHttp& http, QObject* parent)
    : QObject(parent)
    , m_http(http)
{
}

void QtHttpClient::getJSON(const QUrl& url, Completion completion)
{
    const quint64 request = ++m_sent;
    const HttpValidators sent = m_validators.value(url).validators;
    m_http.get(url, sent,
               [self = QPointer(this), url, request, sent,
                completion = std::move(completion)](const BoundedResponse& response) {
                   const Outcome outcome = outcomeOf(response, sent);
                   if (self && outcome.keep)
                       self->remember(url, request, *outcome.keep);
                   completion(outcome.result);
               });
}

void QtHttpClient::remember(const QUrl& url, quint64 request, const HttpValidators& validators)
{
    // Answers may come out of order: the one to the latest request decides.
    Remembered& kept = m_validators[url];
    if (request < kept.request)
        return;
    kept = {request, validators};
}

std::optional<QJsonValue> decodeJSON(const QByteArray& body)
{
    return readJsonValue(body);
}
