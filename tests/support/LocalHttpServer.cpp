/*
 * Serves canned HTTP responses from 127.0.0.1. Each accepted socket collects bytes until the end
 * of the request head, then counts and keeps the head. It answers once from the route table by
 * exact path, falling back to 404. answer takes the status line and headers from head and the body
 * from framedBody. It writes them at once or paces them on a timer, and a response can stop
 * partway or never be answered.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kTicksPerSecond = 20;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    default:
        // Unlisted codes get a generic phrase by class, e.g. 500 gives Error and 201 gives OK.
        return status < 400 ? "OK" : "Error";
    }
}

QByteArray head(const LocalHttpServer::Response& response)
{
    // Chunked responses need HTTP/1.1, so only they use it; the rest go out as 1.0.
    const bool chunked = response.chunkSize > 0;
    QByteArray out = (chunked ? "HTTP/1.1 " : "HTTP/1.0 ") + QByteArray::number(response.status) +
                     ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // Content-Length is sent only for bodies that are neither chunked nor paced. A paced body ends
    // when the connection closes.
    if (chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else if (response.bytesPerSecond <= 0)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

QByteArray framedBody(const LocalHttpServer::Response& response)
{
    if (response.chunkSize <= 0)
        return response.body;
    QByteArray out;
    for (qsizetype at = 0; at < response.body.size(); at += response.chunkSize) {
        const QByteArray chunk = response.body.mid(at, response.chunkSize);
        // The size line is in hex. A 10-byte body with chunkSize 4 frames as 4, 4 and 2, then the
        // 0 terminator.
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

} // namespace

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, which url() reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal may cover several.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // Parented to the server so that sockets are deleted with it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        // The head may arrive over several reads, so the bytes so far are kept on the socket until
        // the blank line arrives.
        const QByteArray request = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", request);
        if (!request.contains("\r\n\r\n"))
            return;
        // Each connection is answered once, and any later reads are drained and ignored.
        socket->setProperty("answered", true);
        ++m_requests;
        m_heads.append(request);

        // The path is the request line's second word, query included, and it must match a route
        // exactly.
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        const QString path =
            requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
        const Response notFound{404, "not found", {{"Content-Type", "text/plain"}}};
        answer(socket, m_routes.value(path, notFound));
    });
}

void LocalHttpServer::answer(QTcpSocket* socket, const Response& response)
{
    // A hanging route writes nothing and leaves the connection open.
    if (response.hang)
        return;
    socket->write(head(response));
    const QByteArray body = framedBody(response);
    const qsizetype end =
        response.hangAfter >= 0 ? std::min(response.hangAfter, body.size()) : body.size();
    const bool hangs = response.hangAfter >= 0;
    if (response.bytesPerSecond <= 0) {
        socket->write(body.left(end));
        if (!hangs)
            socket->disconnectFromHost();
        return;
    }

    // At 20 ticks a second, 1000 bytes per second sends 50 bytes every 50 ms, and never less than
    // one byte a tick.
    const qsizetype chunk = std::max(1, response.bytesPerSecond / kTicksPerSecond);
    // Parented to the socket, so the timer is deleted along with it.
    auto* timer = new QTimer(socket);
    timer->setInterval(1000 / kTicksPerSecond);
    connect(timer, &QTimer::timeout, socket,
            [socket, timer, body, end, chunk, hangs, sent = qsizetype{0}]() mutable {
                const qsizetype n = std::min(chunk, end - sent);
                socket->write(body.mid(sent, n));
                sent += n;
                if (sent < end)
                    return;
                timer->stop();
                if (!hangs)
                    socket->disconnectFromHost();
            });
    timer->start();
}
