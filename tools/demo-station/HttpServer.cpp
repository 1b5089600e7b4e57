#include "HttpServer.h"

#include "HttpResponse.h"
#include "ListenerHub.h"
#include "Routing.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace demostation {

namespace {

constexpr qsizetype kMaxRequestBytes = 16 * 1024;
constexpr int kRequestTimeoutMs = 10'000;

} // namespace

HttpServer::HttpServer(QString stationId,
                       ListenerHub* hub,
                       std::function<QByteArray()> statusBody,
                       QObject* parent)
    : QObject(parent)
    , m_stationId(std::move(stationId))
    , m_hub(hub)
    , m_statusBody(std::move(statusBody))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

bool HttpServer::listen(quint16 port, QString* error)
{
    if (m_server->listen(QHostAddress::LocalHost, port))
        return true;
    *error = m_server->errorString();
    return false;
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

void HttpServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
        QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
            if (m_pending.contains(socket))
                finish(socket, errorResponse(408, false));
        });
    }
}

void HttpServer::readRequest(QTcpSocket* socket)
{
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    // Only the request line matters; the headers are read to their end and ignored.
    if (!request.contains("\r\n\r\n") && !request.contains("\n\n")) {
        if (request.size() > kMaxRequestBytes)
            finish(socket, errorResponse(431, false));
        return;
    }
    QByteArray line = request.left(request.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    answer(socket, line);
}

void HttpServer::answer(QTcpSocket* socket, const QByteArray& requestLine)
{
    const Route route = routeRequest(requestLine, m_stationId.toUtf8());
    switch (route.kind) {
    case RouteKind::Stream: {
        const QByteArray head = responseHead(200, "audio/mpeg", -1);
        if (route.headOnly) {
            finish(socket, head);
            return;
        }
        m_pending.remove(socket);
        socket->disconnect(this);
        socket->write(head);
        m_hub->addListener(socket, route.path);
        return;
    }
    case RouteKind::Status: {
        const QByteArray body = m_statusBody();
        QByteArray response = responseHead(200, "application/json; charset=utf-8", body.size());
        if (!route.headOnly)
            response += body;
        finish(socket, response);
        return;
    }
    case RouteKind::NotFound:
        finish(socket, errorResponse(404, route.headOnly));
        return;
    case RouteKind::MethodNotAllowed:
        finish(socket, errorResponse(405, false));
        return;
    case RouteKind::BadRequest:
        finish(socket, errorResponse(400, false));
        return;
    }
}

void HttpServer::finish(QTcpSocket* socket, const QByteArray& response)
{
    // One request per connection: anything more the client sends is not read.
    m_pending.remove(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace demostation
