#pragma once

#include <QJsonValue>
#include <QString>
#include <variant>

// What a JSON GET hands back: the decoded body, of any JSON type, or why there is none.
struct HttpFailure
{
    QString message;
};

using HttpResult = std::variant<QJsonValue, HttpFailure>;
