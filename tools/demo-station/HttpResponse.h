#pragma once

#include <QByteArray>

namespace demostation {

// The status line and headers of a response that ends by closing the connection.
struct ResponseHead
{
    int status = 200;
    // Left out when empty (a 304 describes no body).
    QByteArray contentType{};
    // Left out when negative: the body runs until the close (the live stream), or there is none.
    qint64 contentLength = -1;
    QByteArray cacheControl = "no-cache, no-store";
    // Further header lines, each ending in "\r\n".
    QByteArray extraHeaders{};
};

QByteArray responseHead(const ResponseHead& head);

// A complete small plain-text response for an error status (404, 405, 400, ...).
QByteArray errorResponse(int status, bool headOnly);

} // namespace demostation
