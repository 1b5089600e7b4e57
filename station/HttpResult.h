#pragma once

#include <QJsonValue>
#include <QString>
#include <variant>

// What a JSON GET hands back: the decoded body, of any JSON type; why there is none; or word that
// the document is the one this address gave last time.
struct HttpFailure
{
    QString message;
};

// "304 Not Modified": the server confirms the document has not changed since the answer whose
// validators the request sent back. Nothing came to decode.
struct HttpUnchanged
{
};

using HttpResult = std::variant<QJsonValue, HttpFailure, HttpUnchanged>;
