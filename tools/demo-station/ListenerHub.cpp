#include "ListenerHub.h"

#include "StationLog.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace demostation {

namespace {

// A listener that has stopped reading is let go once about a minute of audio waits for it, rather
// than buffered for ever. The kernel's share is kept small so that minute is not hidden there.
constexpr qint64 kMaxUnsentBytes = 1024 * 1024;
constexpr int kSocketSendBufferBytes = 64 * 1024;

} // namespace

ListenerHub::ListenerHub(qint64 burstBytes, QObject* parent)
    : QObject(parent)
    , m_backlog(burstBytes)
{
}

ListenerHub::~ListenerHub()
{
    for (QTcpSocket* socket : m_listeners.keys())
        drop(socket, "station stopping");
}

void ListenerHub::addListener(QTcpSocket* socket, const QByteArray& path)
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketSendBufferBytes);
    const QString description =
        QStringLiteral("%1 from %2:%3")
            .arg(QString::fromLatin1(path), socket->peerAddress().toString())
            .arg(socket->peerPort());
    m_listeners.insert(socket, description);
    logLine(QStringLiteral("listener connected %1 (%2 listening)")
                .arg(description)
                .arg(listenerCount()));

    // Listeners have nothing more to say; whatever they send is read and dropped.
    connect(socket, &QTcpSocket::readyRead, this, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket, nullptr); });
    for (const QByteArray& frame : m_backlog.frames())
        socket->write(frame);
}

void ListenerHub::publish(const QByteArray& frame)
{
    m_backlog.push(frame);

    QList<QTcpSocket*> stalled;
    for (auto it = m_listeners.cbegin(); it != m_listeners.cend(); ++it) {
        if (it.key()->bytesToWrite() > kMaxUnsentBytes)
            stalled.append(it.key());
        else
            it.key()->write(frame);
    }
    for (QTcpSocket* socket : stalled)
        drop(socket, "not reading");
}

void ListenerHub::drop(QTcpSocket* socket, const char* reason)
{
    const auto it = m_listeners.constFind(socket);
    if (it == m_listeners.cend())
        return;
    const QString description = it.value();
    m_listeners.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    logLine(QStringLiteral("listener disconnected %1 (%2 listening%3)")
                .arg(description)
                .arg(listenerCount())
                .arg(reason ? QStringLiteral(", ") + QLatin1String(reason) : QString()));
}

} // namespace demostation
