#pragma once

#include "platform/pulse/PulseConnection.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>

// Tells when the sound server appears or returns, or gains an output (a sink), so that a stream
// that failed for want of them is tried again at once. It follows the server through libpulse,
// which PipeWire's Pulse server speaks too. While there is none, it connects again as soon as the
// server's socket appears or its name (org.PulseAudio1) appears on the session bus, soon again
// should that attempt fail (a server still starting), and now and then besides (after
// `firstLook`, then less and less often, up to a minute), for a server it cannot see coming.
class PulseSoundWatch : public QObject
{
    Q_OBJECT

  public:
    // The socket paths are libpulse's own (see pulseSocketPaths), from this process's environment.
    explicit PulseSoundWatch(const QDBusConnection& sessionBus,
                             std::chrono::milliseconds firstLook = std::chrono::seconds(3),
                             QObject* parent = nullptr);

  signals:
    // The server came after it was missing or had gone, or it gained a sink. Not for the server
    // found at the start.
    void appeared();

  private:
    void watchSocketFolders();
    void connectIfSocketExists();
    // A sign of the server: connect now, and look again soon should it not answer yet.
    void lookNow();

    const QStringList m_sockets;
    const std::chrono::milliseconds m_slowestLook;
    PulseConnection m_connection;
    QFileSystemWatcher m_folders;
    QDBusServiceWatcher m_busName;
    QTimer m_nextLook;
    std::chrono::milliseconds m_lookEvery;
    bool m_missed = false; // the server was missing, or went, since it was last connected
};
