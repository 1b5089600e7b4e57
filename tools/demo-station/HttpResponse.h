#pragma once

#include "DocumentVersions.h"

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

// The whole answer to a status request: the document, with its validators, or "304 Not Modified"
// when `unchanged`; the head alone for a HEAD request.
QByteArray statusResponse(const QByteArray& body,
                          const DocumentVersions& versions,
                          bool unchanged,
                          bool headOnly);

// A complete small plain-text response for an error status (404, 405, 400, ...).
QByteArray errorResponse(int status, bool headOnly);

} // namespace demostation
