#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace demostation {

// The status line and headers of a response that ends by closing the connection. A negative
// `contentLength` leaves the length out: the body runs until the close (the live stream).
QByteArray responseHead(int status, QByteArrayView contentType, qint64 contentLength);

// A complete small plain-text response for an error status (404, 405, 400, ...).
QByteArray errorResponse(int status, bool headOnly);

} // namespace demostation
