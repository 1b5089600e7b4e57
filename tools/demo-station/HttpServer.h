#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace demostation {

class ListenerHub;

// Serves the station on 127.0.0.1 only: the live stream (handed to the hub), the status
// document, and small error answers for anything else. One request per connection; every
// response ends by closing it.
class HttpServer : public QObject
{
    Q_OBJECT

  public:
    HttpServer(QString stationId,
               ListenerHub* hub,
               std::function<QByteArray()> statusBody,
               QObject* parent = nullptr);

    bool listen(quint16 port, QString* error);
    quint16 port() const;

  private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& requestLine);
    void finish(QTcpSocket* socket, const QByteArray& response);

    QString m_stationId;
    ListenerHub* m_hub;
    std::function<QByteArray()> m_statusBody;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

} // namespace demostation
