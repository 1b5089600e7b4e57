#pragma once

#include "Backlog.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace demostation {

// Fans the live MP3 frames out to every connected listener. A new listener first gets the backlog
// of recent frames (up to `burstBytes`), as from a real station's burst-on-connect, so its player
// can start at once; the backlog starts at a frame boundary.
// Each listener's arrival and departure is logged as one line on standard error.
class ListenerHub : public QObject
{
    Q_OBJECT

  public:
    explicit ListenerHub(qint64 burstBytes, QObject* parent = nullptr);
    ~ListenerHub() override;

    // Takes over a connection whose response head has been written; `path` is for the log.
    void addListener(QTcpSocket* socket, const QByteArray& path);
    void publish(const QByteArray& frame);
    int listenerCount() const { return int(m_listeners.size()); }

  private:
    void drop(QTcpSocket* socket, const char* reason);

    Backlog m_backlog;
    QHash<QTcpSocket*, QString> m_listeners;
};

} // namespace demostation
