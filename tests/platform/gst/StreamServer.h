#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>

// An HTTP server on 127.0.0.1 that sends audio the way a radio station does: no length, a little
// at a time. A route may stop sending after some bytes and hold the connection open (a hung
// station); any other path is answered 404. Counts the requests it has read.
class StreamServer : public QObject
{
    Q_OBJECT

  public:
    struct Stream
    {
        QByteArray body;
        int bytesPerSecond = 64000;
        qsizetype hangAfter = -1; // send this many bytes, then nothing, with the connection open
    };

    explicit StreamServer(QObject* parent = nullptr);

    void route(const QString& path, const Stream& stream) { m_routes.insert(path, stream); }
    QUrl url(const QString& path) const;
    int requestCount() const { return m_requests; }

  private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer m_server;
    QHash<QString, Stream> m_routes;
    int m_requests = 0;
};
