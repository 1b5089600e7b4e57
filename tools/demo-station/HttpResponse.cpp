#include "HttpResponse.h"

namespace demostation {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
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
        return "Error";
    }
}

} // namespace

QByteArray responseHead(int status, QByteArrayView contentType, qint64 contentLength)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
        "\r\nServer: palmora-demo-station\r\nContent-Type: " + contentType.toByteArray() +
        "\r\nCache-Control: no-cache, no-store\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    if (status == 405)
        head += "Allow: GET, HEAD\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

QByteArray errorResponse(int status, bool headOnly)
{
    const QByteArray body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    QByteArray response = responseHead(status, "text/plain; charset=utf-8", body.size());
    if (!headOnly)
        response += body;
    return response;
}

} // namespace demostation
