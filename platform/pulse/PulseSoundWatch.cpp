#include "platform/pulse/PulseSoundWatch.h"

#include "config/Logging.h"
#include "platform/pulse/PulseSocketPaths.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The well-known name a PulseAudio daemon owns on the session bus.
const QString kPulseBusName = QStringLiteral("org.PulseAudio1");
// A missing server is looked for less and less often, up to this far apart, for a machine that
// has no such server at all.
constexpr std::chrono::milliseconds kSlowestLook{60000};
// After a sign of the server, how soon it is looked for again should it not answer yet: its
// socket may be there a moment before it listens.
constexpr std::chrono::milliseconds kLookAfterSign{250};

} // namespace

PulseSoundWatch::PulseSoundWatch(const QDBusConnection& sessionBus,
                                 std::chrono::milliseconds firstLook,
                                 QObject* parent)
    : QObject(parent)
    , m_sockets(pulseSocketPaths(qEnvironmentVariable("PULSE_SERVER"),
                                 qEnvironmentVariable("PULSE_RUNTIME_PATH"),
                                 qEnvironmentVariable("XDG_RUNTIME_DIR")))
    , m_slowestLook(std::max(firstLook, kSlowestLook))
    , m_busName(kPulseBusName, sessionBus, QDBusServiceWatcher::WatchForRegistration)
    , m_lookEvery(firstLook)
{
    m_nextLook.setSingleShot(true);
    connect(&m_nextLook, &QTimer::timeout, &m_connection, &PulseConnection::open);
    connect(&m_busName, &QDBusServiceWatcher::serviceRegistered, this, &PulseSoundWatch::lookNow);
    connect(&m_folders, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchSocketFolders();
        connectIfSocketExists();
    });
    connect(&m_connection, &PulseConnection::ready, this, [this, firstLook] {
        m_nextLook.stop();
        m_lookEvery = firstLook;
        if (!std::exchange(m_missed, false))
            return;
        qCDebug(lcAudio) << "the sound server is back";
        emit appeared();
    });
    connect(&m_connection, &PulseConnection::lost, this, [this] {
        if (!m_missed)
            qCDebug(lcAudio) << "no sound server; watching" << m_sockets << "for one";
        m_missed = true;
        m_nextLook.start(m_lookEvery);
        m_lookEvery = std::min(m_lookEvery * 2, m_slowestLook);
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
    if (std::any_of(m_sockets.cbegin(), m_sockets.cend(),
                    [](const QString& socket) { return QFileInfo::exists(socket); }))
        lookNow();
}

void PulseSoundWatch::lookNow()
{
    if (m_connection.isOpen())
        return;
    m_nextLook.stop();
    m_lookEvery = kLookAfterSign;
    m_connection.open();
}
