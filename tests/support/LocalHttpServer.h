#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A scripted HTTP/1.0 (or chunked HTTP/1.1) server on 127.0.0.1 for tests: each path answers with a
// fixed response, or accepts and never answers. Counts the requests it has read.
class LocalHttpServer : public QObject
{
    Q_OBJECT

  public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool hang = false; // accept, read the request, never answer
        int chunkSize = 0; // > 0: the body in chunks of this size (HTTP/1.1), with no length
    };

    explicit LocalHttpServer(QObject* parent = nullptr);

    void route(const QString& path, const Response& response) { m_routes.insert(path, response); }
    QUrl url(const QString& path) const;
    int requestCount() const { return m_requests; }
    QList<QByteArray> requestHeads() const { return m_heads; }

  private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    int m_requests = 0;
    QList<QByteArray> m_heads;
};
