#pragma once

#include "DocumentVersions.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace demostation {

class ListenerHub;
struct Route;

// Serves the station on 127.0.0.1 only: the live stream (handed to the hub), the status
// document, and small error answers for anything else. One request per connection; every
// response ends by closing it, and is logged as one line: "answer <status> <method> <path>".
// A listener that asks with "Icy-MetaData: 1" gets the stream with in-band titles every
// `icyInterval` bytes (0: never). The status document carries an ETag and a Last-Modified, and a
// request whose If-None-Match or If-Modified-Since matches them is answered "304 Not Modified".
class HttpServer : public QObject
{
    Q_OBJECT

  public:
    HttpServer(QString stationId,
               ListenerHub* hub,
               int icyInterval,
               std::function<QByteArray()> statusBody,
               QObject* parent = nullptr);

    bool listen(quint16 port, QString* error);
    quint16 port() const;

  private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& head);
    void answerStream(QTcpSocket* socket, const Route& route, const QByteArray& head);
    void answerStatus(QTcpSocket* socket, const Route& route, const QByteArray& head);
    void finish(QTcpSocket* socket, const QByteArray& response);

    QString m_stationId;
    ListenerHub* m_hub;
    const int m_icyInterval;
    std::function<QByteArray()> m_statusBody;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    DocumentVersions m_statusVersions;
};

} // namespace demostation
