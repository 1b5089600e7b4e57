/*
 * Holds the connected listeners keyed by socket and writes each published frame to all of them,
 * after first storing it in the backlog that new listeners receive on arrival. A listener is
 * removed only through drop, which forgets it, aborts and deletes its socket, and logs the
 * departure. drop ignores sockets it no longer holds, so calling it twice for the same socket logs
 * only once.
 */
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

ListenerHub::ListenerHub(qint64 burstBytes, std::function<QString()> title, QObject* parent)
    : QObject(parent)
    , m_backlog(burstBytes)
    , m_title(std::move(title))
{
}

ListenerHub::~ListenerHub()
{
    // keys() is a copy, so drop can erase entries while this loop runs.
    for (QTcpSocket* socket : m_listeners.keys())
        drop(socket, "station stopping");
}

void ListenerHub::addListener(QTcpSocket* socket, const QByteArray& path, int icyInterval)
{
    // The hub takes ownership of the socket from here on.
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSocketSendBufferBytes);
    // The description, "<path> from <address>:<port>", is built once and reused in both log lines.
    Listener listener{QStringLiteral("%1 from %2:%3")
                          .arg(QString::fromLatin1(path), socket->peerAddress().toString())
                          .arg(socket->peerPort()),
                      std::nullopt};
    // An interleaver exists only for a positive interval; without one, send writes the audio
    // untouched.
    if (icyInterval > 0)
        listener.titles.emplace(icyInterval);
    Listener& added = *m_listeners.insert(socket, std::move(listener));
    logLine(QStringLiteral("listener connected %1 (%2 listening%3)")
                .arg(added.description)
                .arg(listenerCount())
                .arg(icyInterval > 0 ? QStringLiteral(", titles every %1 bytes").arg(icyInterval)
                                     : QString()));

    // Listeners have nothing more to say; whatever they send is read and dropped.
    connect(socket, &QTcpSocket::readyRead, this, [socket] { socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket, nullptr); });
    // The title is read once for the whole burst, so every backlog frame is wrapped with that one
    // title.
    const QString title = m_title();
    for (const QByteArray& frame : m_backlog.frames())
        send(socket, added, frame, title);
}

void ListenerHub::publish(const QByteArray& frame)
{
    // Pushed before sending, so a listener added later gets this frame in its burst.
    m_backlog.push(frame);

    const QString title = m_title();
    QList<QTcpSocket*> stalled;
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        // bytesToWrite counts what Qt still holds for the socket. Stalled listeners are dropped
        // after the loop, because drop erases from the hash the loop is walking.
        if (it.key()->bytesToWrite() > kMaxUnsentBytes)
            stalled.append(it.key());
        else
            send(it.key(), it.value(), frame, title);
    }
    for (QTcpSocket* socket : stalled)
        drop(socket, "not reading");
}

void ListenerHub::send(QTcpSocket* socket,
                       Listener& state,
                       const QByteArray& audio,
                       const QString& title)
{
    socket->write(state.titles ? state.titles->wrap(audio, title) : audio);
}

void ListenerHub::drop(QTcpSocket* socket, const char* reason)
{
    const auto it = m_listeners.constFind(socket);
    if (it == m_listeners.cend())
        return;
    // Copied before the erase, which frees the entry that holds it.
    const QString description = it->description;
    m_listeners.erase(it);
    // Cutting the signals before the abort keeps the disconnected handler from reaching drop
    // again.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    logLine(QStringLiteral("listener disconnected %1 (%2 listening%3)")
                .arg(description)
                .arg(listenerCount())
                .arg(reason ? QStringLiteral(", ") + QLatin1String(reason) : QString()));
}

} // namespace demostation
