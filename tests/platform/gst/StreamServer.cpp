/*
 * Serves the test's HTTP routes over local TCP: each connection's bytes are gathered until the
 * header ends, the request line's path picks a route, and the route's body is written one slice
 * per timer tick to keep to its byte rate. Each socket keeps its gathered header and an answered
 * flag as dynamic properties.
 */
#include "StreamServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {

// At 20 ticks a second, a 64000 bytes-per-second stream goes out as 3200-byte slices every 50 ms.
constexpr int kTicksPerSecond = 20;

} // namespace

StreamServer::StreamServer(QObject* parent)
    : QObject(parent)
{
    // Port 0 lets the system pick a free port, which url() reads back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QUrl StreamServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void StreamServer::serve(QTcpSocket* socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // After the answer, further request bytes are read and dropped.
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        ++m_requests;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        answer(socket, requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString());
    });
}

void StreamServer::answer(QTcpSocket* socket, const QString& path)
{
    if (!m_routes.contains(path)) {
        socket->write("HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n"
                      "Content-Length: 9\r\nConnection: close\r\n\r\nnot found");
        socket->disconnectFromHost();
        return;
    }
    const Stream stream = m_routes.value(path);
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: close\r\n\r\n");

    // A hangAfter beyond the body is clipped to the body's length.
    const qsizetype end =
        stream.hangAfter >= 0 ? std::min(stream.hangAfter, stream.body.size()) : stream.body.size();
    // Rates below 20 bytes a second still send one byte a tick.
    const qsizetype chunk = std::max(1, stream.bytesPerSecond / kTicksPerSecond);
    auto* timer = new QTimer(socket);
    timer->setInterval(1000 / kTicksPerSecond);
    connect(timer, &QTimer::timeout, socket,
            [socket, timer, stream, end, chunk, sent = qsizetype{0}]() mutable {
                const qsizetype n = std::min(chunk, end - sent);
                socket->write(stream.body.mid(sent, n));
                sent += n;
                if (sent < end)
                    return;
                timer->stop();
                // A hung route keeps the connection open after its last slice; otherwise the close
                // marks the end, since no length was sent.
                if (stream.hangAfter < 0)
                    socket->disconnectFromHost();
            });
    timer->start();
}
