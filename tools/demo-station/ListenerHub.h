#pragma once

#include "Backlog.h"
#include "IcyMetadata.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTcpSocket;

namespace demostation {

// Fans the live MP3 frames out to every connected listener. A new listener first gets the backlog
// of recent frames (up to `burstBytes`), as from a real station's burst-on-connect, so its player
// can start at once; the backlog starts at a frame boundary. A listener that asked for in-band
// titles gets them interleaved with everything it is sent, the title being the one `title` gives
// at the moment of sending.
// Each listener's arrival and departure is logged as one line on standard error.
class ListenerHub : public QObject
{
    Q_OBJECT

  public:
    ListenerHub(qint64 burstBytes, std::function<QString()> title, QObject* parent = nullptr);
    ~ListenerHub() override;

    // Takes over a connection whose response head has been written; `path` is for the log. A
    // positive `icyInterval` interleaves titles every that many bytes of audio.
    void addListener(QTcpSocket* socket, const QByteArray& path, int icyInterval);
    void publish(const QByteArray& frame);
    int listenerCount() const { return int(m_listeners.size()); }

  private:
    struct Listener
    {
        QString description;
        std::optional<IcyInterleaver> titles;
    };

    void send(QTcpSocket* socket, Listener& state, const QByteArray& audio, const QString& title);
    void drop(QTcpSocket* socket, const char* reason);

    Backlog m_backlog;
    std::function<QString()> m_title;
    QHash<QTcpSocket*, Listener> m_listeners;
};

} // namespace demostation
