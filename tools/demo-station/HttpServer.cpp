/*
 * Accepts local TCP connections, buffers each one's bytes until the request head is complete,
 * routes the request line, and writes a single answer. Each pending socket has an entry in
 * m_pending holding the bytes read so far. finish and answerStream remove that entry, and the
 * ten-second timer answers 408 only while the entry remains. A stream request hands its socket
 * over to the ListenerHub, after which this object no longer handles that socket's signals; every
 * other answer is written and then the connection is closed.
 */
#include "HttpServer.h"

#include "HttpResponse.h"
#include "ListenerHub.h"
#include "Routing.h"
#include "StationLog.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace demostation {

namespace {

// A head still unfinished past 16 KiB is refused with 431 rather than buffered further.
constexpr qsizetype kMaxRequestBytes = 16 * 1024;
constexpr int kRequestTimeoutMs = 10'000;

void logAnswer(int status, const Route& route = {})
{
    // The method and path are the client's: percent-encoded, so the log stays one plain line.
    QByteArray line = "answer " + QByteArray::number(status);
    // Empty parts are left out, as in the 408 line logged with a default Route, so the line has no
    // stray spaces.
    for (const QByteArray& part :
         {route.method.toPercentEncoding(), route.path.toPercentEncoding("/")})
        if (!part.isEmpty())
            line += ' ' + part;
    logLine(QString::fromLatin1(line));
}

// Where the request head ends (the blank line), or -1 while it has not come yet.
qsizetype headEnd(const QByteArray& request)
{
    const qsizetype crlf = request.indexOf("\r\n\r\n");
    const qsizetype lf = request.indexOf("\n\n");
    // Takes the earlier end when both forms are present, else whichever was found; when neither is
    // found both are -1 and so is the result. For example, crlf at 40 and lf at -1 gives 40.
    return crlf < 0 || lf < 0 ? qMax(crlf, lf) : qMin(crlf, lf);
}

} // namespace

HttpServer::HttpServer(QString stationId,
                       ListenerHub* hub,
                       int icyInterval,
                       std::function<QByteArray()> statusBody,
                       QObject* parent)
    : QObject(parent)
    , m_stationId(std::move(stationId))
    , m_hub(hub)
    , m_icyInterval(icyInterval)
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
    // Drains every queued connection, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
        // The socket is the timer's context, so the call is skipped if the socket is deleted
        // first; the m_pending check skips sockets that were already answered or handed to the
        // hub.
        QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
            if (m_pending.contains(socket)) {
                logAnswer(408);
                finish(socket, errorResponse(408, false));
            }
        });
    }
}

void HttpServer::readRequest(QTcpSocket* socket)
{
    // A reference, so the appended bytes stay in m_pending between readyRead calls.
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    const qsizetype end = headEnd(request);
    if (end < 0) {
        // The limit applies only while no blank line has been seen; a complete head is answered
        // whatever its size.
        if (request.size() > kMaxRequestBytes) {
            logAnswer(431);
            finish(socket, errorResponse(431, false));
        }
        return;
    }
    // Only the head is passed on; any bytes after the blank line are ignored.
    answer(socket, request.left(end));
}

void HttpServer::answer(QTcpSocket* socket, const QByteArray& head)
{
    // The request line, with a trailing CR removed, so CRLF and bare-LF requests route alike.
    QByteArray line = head.left(head.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    const Route route = routeRequest(line, m_stationId.toUtf8());
    switch (route.kind) {
    case RouteKind::Stream:
        answerStream(socket, route, head);
        return;
    case RouteKind::Status:
        answerStatus(socket, route, head);
        return;
    case RouteKind::NotFound:
        logAnswer(404, route);
        finish(socket, errorResponse(404, route.headOnly));
        return;
    case RouteKind::MethodNotAllowed:
        logAnswer(405, route);
        finish(socket, errorResponse(405, false));
        return;
    case RouteKind::BadRequest:
        logAnswer(400, route);
        finish(socket, errorResponse(400, false));
        return;
    }
}

void HttpServer::answerStream(QTcpSocket* socket, const Route& route, const QByteArray& head)
{
    // Titles need both a positive station interval and the client's opt-in with exactly "1".
    const bool titles = m_icyInterval > 0 && headerValue(head, "Icy-MetaData") == "1";
    const QByteArray response = responseHead(
        {.contentType = "audio/mpeg",
         .extraHeaders =
             titles ? "icy-metaint: " + QByteArray::number(m_icyInterval) + "\r\n" : QByteArray()});
    logAnswer(200, route);
    if (route.headOnly) {
        finish(socket, response);
        return;
    }
    // The socket leaves m_pending and loses its connections to this object before the hub adopts
    // it, so the timeout and the disconnect handler here no longer act on it.
    m_pending.remove(socket);
    socket->disconnect(this);
    socket->write(response);
    m_hub->addListener(socket, route.path, titles ? m_icyInterval : 0);
}

void HttpServer::answerStatus(QTcpSocket* socket, const Route& route, const QByteArray& head)
{
    const QByteArray body = m_statusBody();
    // The body is rebuilt on each request and recorded first, so the validators describe the bytes
    // about to be sent.
    m_statusVersions.update(body, QDateTime::currentDateTimeUtc());
    const bool unchanged = m_statusVersions.notModified(headerValue(head, "If-None-Match"),
                                                        headerValue(head, "If-Modified-Since"));
    logAnswer(unchanged ? 304 : 200, route);
    finish(socket, statusResponse(body, m_statusVersions, unchanged, route.headOnly));
}

void HttpServer::finish(QTcpSocket* socket, const QByteArray& response)
{
    // One request per connection: anything more the client sends is not read.
    m_pending.remove(socket);
    // Only readyRead is cut; the disconnected handler stays, so the entry and the socket are
    // cleaned up once the close completes.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(response);
    // Data already written is sent out before the connection actually closes.
    socket->disconnectFromHost();
}

} // namespace demostation
