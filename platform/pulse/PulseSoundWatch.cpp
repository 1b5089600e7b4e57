#include "platform/pulse/PulseSoundWatch.h"

#include "config/Logging.h"
#include "platform/pulse/PulseSocketPaths.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The well-known name a PulseAudio daemon owns on the session bus.
const QString kPulseBusName = QStringLiteral("org.PulseAudio1");
// How often a missing server is looked for when nothing tells of it: soon at first, then less
// and less often, for a machine that has no such server at all.
constexpr std::chrono::seconds kFirstPoll{3};
constexpr std::chrono::seconds kSlowestPoll{60};

} // namespace

PulseSoundWatch::PulseSoundWatch(const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent)
    , m_sockets(pulseSocketPaths(qEnvironmentVariable("PULSE_SERVER"),
                                 qEnvironmentVariable("PULSE_RUNTIME_PATH"),
                                 qEnvironmentVariable("XDG_RUNTIME_DIR")))
    , m_busName(kPulseBusName, sessionBus, QDBusServiceWatcher::WatchForRegistration)
    , m_pollEvery(kFirstPoll)
{
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, &m_connection, &PulseConnection::open);
    connect(&m_busName, &QDBusServiceWatcher::serviceRegistered, &m_connection,
            &PulseConnection::open);
    connect(&m_folders, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchSocketFolders();
        connectIfSocketExists();
    });
    connect(&m_connection, &PulseConnection::ready, this, [this] {
        m_poll.stop();
        m_pollEvery = kFirstPoll;
        if (!std::exchange(m_missed, false))
            return;
        qCDebug(lcAudio) << "the sound server is back";
        emit appeared();
    });
    connect(&m_connection, &PulseConnection::lost, this, [this] {
        if (!m_missed)
            qCDebug(lcAudio) << "no sound server; watching" << m_sockets << "for one";
        m_missed = true;
        m_poll.start(m_pollEvery);
        m_pollEvery = std::min(m_pollEvery * 2, std::chrono::milliseconds(kSlowestPoll));
    });
    connect(&m_connection, &PulseConnection::sinkAdded, this, [this] {
        qCDebug(lcAudio) << "the sound server has a new output";
        emit appeared();
    });
    watchSocketFolders();
    m_connection.open();
}

void PulseSoundWatch::watchSocketFolders()
{
    // The socket's folder shows the socket coming; its parent shows the folder coming, where the
    // server makes it on starting. A watched folder that goes is dropped by the watcher, so both
    // are added again at every change.
    for (const QString& socket : m_sockets) {
        const QFileInfo folder(QFileInfo(socket).absolutePath());
        for (const QString& path : {folder.absoluteFilePath(), folder.absolutePath()}) {
            if (QFileInfo(path).isDir() && !m_folders.directories().contains(path))
                m_folders.addPath(path);
        }
    }
}

void PulseSoundWatch::connectIfSocketExists()
{
    if (m_connection.isOpen())
        return;
    for (const QString& socket : m_sockets) {
        if (QFileInfo::exists(socket)) {
            m_connection.open();
            return;
        }
    }
}
