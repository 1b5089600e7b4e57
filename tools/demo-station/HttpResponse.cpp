/*
 * Builds the raw bytes of the station's HTTP/1.1 answers: a head assembled from a ResponseHead,
 * small plain-text error answers, and the status document with its validators. Every head ends
 * with "Connection: close" and a blank line, because the server answers once per connection and
 * then closes it.
 */
#include "HttpResponse.h"

namespace demostation {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 431:
        return "Request Header Fields Too Large";
    default:
        // Any status not listed still gets a well-formed status line, with a generic phrase.
        return "Error";
    }
}

} // namespace

QByteArray responseHead(const ResponseHead& head)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(head.status) + ' ' +
                     reasonPhrase(head.status) + "\r\nServer: palmora-demo-station\r\n";
    if (!head.contentType.isEmpty())
        out += "Content-Type: " + head.contentType + "\r\n";
    out += "Cache-Control: " + head.cacheControl + "\r\n";
    if (head.contentLength >= 0)
        out += "Content-Length: " + QByteArray::number(head.contentLength) + "\r\n";
    // A 405 answer has to name the methods that are accepted, and only GET and HEAD are served.
    if (head.status == 405)
        out += "Allow: GET, HEAD\r\n";
    out += head.extraHeaders + "Connection: close\r\n\r\n";
    return out;
}

QByteArray errorResponse(int status, bool headOnly)
{
    // For 404 the body is "404 Not Found\n", 14 bytes, and that becomes the Content-Length.
    const QByteArray body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    QByteArray response = responseHead({.status = status,
                                        .contentType = "text/plain; charset=utf-8",
                                        .contentLength = body.size()});
    // For HEAD the length still describes the body a GET would have received.
    if (!headOnly)
        response += body;
    return response;
}

QByteArray statusResponse(const QByteArray& body,
                          const DocumentVersions& versions,
                          bool unchanged,
                          bool headOnly)
{
    // Always revalidated, never served from a cache unasked: "no-cache" rather than "no-store",
    // which would tell clients not to keep the validators either.
    ResponseHead head{
        .status = unchanged ? 304 : 200,
        .cacheControl = "no-cache",
        .extraHeaders =
            "ETag: " + versions.etag() + "\r\nLast-Modified: " + versions.lastModified() + "\r\n",
    };
    // A 304 has no body, so the head leaves out both its type and its length.
    if (!unchanged) {
        head.contentType = "application/json; charset=utf-8";
        head.contentLength = body.size();
    }
    // A 304 sends no body whatever the method, and a HEAD request sends none either.
    return responseHead(head) + (unchanged || headOnly ? QByteArray() : body);
}

} // namespace demostation
