/*
 * Handles request lines and header fields by plain byte splitting. routeRequest classifies a
 * request line and headerValue finds one field in a request head.
 */
#include "Routing.h"

#include <QList>

namespace demostation {

Route routeRequest(QByteArrayView requestLine, QByteArrayView stationId)
{
    // Splits on single spaces, so a doubled space leaves an empty part and the line becomes a bad
    // request.
    const QList<QByteArray> parts = requestLine.toByteArray().split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/') ||
        !parts[2].startsWith("HTTP/1."))
        return {};

    Route route;
    const QByteArray& target = parts[1];
    const qsizetype queryAt = target.indexOf('?');
    // The path is set before the method check, so a MethodNotAllowed route still carries it; a bad
    // request returns earlier with an empty path.
    route.path = queryAt < 0 ? target : target.left(queryAt);

    const QByteArray& method = parts[0];
    route.method = method;
    route.headOnly = method == "HEAD";
    // Method names are compared with case, so "get" is not allowed.
    if (method != "GET" && !route.headOnly) {
        route.kind = RouteKind::MethodNotAllowed;
        return route;
    }

    const QByteArray id = stationId.toByteArray();
    if (route.path == '/' + id + "/listen")
        route.kind = RouteKind::Stream;
    else if (route.path == "/stations/" + id + "/status")
        route.kind = RouteKind::Status;
    else
        route.kind = RouteKind::NotFound;
    return route;
}

QByteArray headerValue(QByteArrayView head, QByteArrayView name)
{
    QList<QByteArray> values;
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    // Starts at 1 to skip the request line. Each line still ends in '\r', which trimmed() removes
    // from the value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && QByteArrayView(line).first(colon).compare(name, Qt::CaseInsensitive) == 0)
            values << line.mid(colon + 1).trimmed();
    }
    return values.join(", ");
}

} // namespace demostation
