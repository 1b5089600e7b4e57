#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A scripted HTTP server on 127.0.0.1 for tests: each path answers with a fixed response (any
// other with 404), sent at once or paced the way a radio station sends audio: with no length, a
// little at a time. A response may also stop part-way and hold the connection open (a hung
// station), or never come. Counts the requests it has read and keeps their heads.
class LocalHttpServer : public QObject
{
    Q_OBJECT

  public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool hang = false;        // accept, read the request, never answer
        int chunkSize = 0;        // > 0: the body in chunks of this size (HTTP/1.1), with no length
        int bytesPerSecond = 0;   // > 0: what follows the head at this pace, with no length
        qsizetype hangAfter = -1; // >= 0: this much of what follows the head, then nothing more
    };

    explicit LocalHttpServer(QObject* parent = nullptr);

    void route(const QString& path, const Response& response) { m_routes.insert(path, response); }
    QUrl url(const QString& path) const;
    int requestCount() const { return m_requests; }
    QList<QByteArray> requestHeads() const { return m_heads; }

  private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    int m_requests = 0;
    QList<QByteArray> m_heads;
};
