#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace demostation {

enum class RouteKind {
    Stream,
    Status,
    NotFound,
    MethodNotAllowed,
    BadRequest,
};

// Where one request goes. `method` and `path` (the request target without its query) are for
// logging.
struct Route
{
    RouteKind kind = RouteKind::BadRequest;
    bool headOnly = false;
    QByteArray method;
    QByteArray path;
};

// Routes an HTTP/1.x request line ("GET /path HTTP/1.1", no line end) for the station `stationId`:
// "/<stationId>/listen" is the stream, "/stations/<stationId>/status" the status document. Only GET
// and HEAD are served; a line that is not a request line is a bad request.
Route routeRequest(QByteArrayView requestLine, QByteArrayView stationId);

// The value of header field `name` (matched without regard to case) in a request head (the request
// line, then the header lines), trimmed; several fields of that name are joined with ", ". Empty
// when there is none.
QByteArray headerValue(QByteArrayView head, QByteArrayView name);

} // namespace demostation
