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

// Where one request goes. `path` is the request target without its query, for logging.
struct Route
{
    RouteKind kind = RouteKind::BadRequest;
    bool headOnly = false;
    QByteArray path;
};

// Routes an HTTP/1.x request line ("GET /path HTTP/1.1", no line end) for the station `stationId`:
// "/<stationId>/listen" is the stream, "/stations/<stationId>/status" the status document. Only GET
// and HEAD are served; a line that is not a request line is a bad request.
Route routeRequest(QByteArrayView requestLine, QByteArrayView stationId);

} // namespace demostation
