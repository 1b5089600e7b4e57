/*
 * Runs a throwaway Pulse-protocol sound server for the tests. The constructor lays out a temporary
 * folder holding a home, a runtime folder and a startup script, and points this process's
 * PULSE_SERVER and client config at it. start() launches the programs from programs() in an
 * environment confined to that folder, then polls pactl until the server answers. kill() ends them
 * in reverse order. pactl() and hasClient() run pactl with this process's own environment, so they
 * reach the same server.
 */
#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Upper bound on start()'s polling of pactl info, tried every 50 ms: about 200 tries.
constexpr int kAnswersWithinMs = 10000;

// A file that cannot be opened is left unwritten without any report.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// Binds an ephemeral localhost port and returns its number; the probe closes as it goes out of
// scope, leaving the port for the server.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool installed(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

} // namespace

SoundServer::SoundServer(Kind kind)
    : m_kind(kind)
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    // PulseAudio's socket folder is made here; PipeWire makes its own, in the runtime folder.
    for (const char* folder : {"pulse", "home", "runtime"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (kind == Kind::PulseAudioOverTcp)
        m_port = freePort();
    // auth-anonymous=1 lets pactl and the watch connect without a cookie.
    const QByteArray protocol =
        kind == Kind::PulseAudioOverTcp
            ? "module-native-protocol-tcp auth-anonymous=1 listen=127.0.0.1 port=" +
                  QByteArray::number(m_port)
            : "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath().toUtf8();
    writeFile(m_dir.filePath(QStringLiteral("session.pa")),
              "load-module module-null-sink sink_name=test_null\nload-module " + protocol + "\n");
    // autospawn = no keeps this process's libpulse and its pactl children from starting a daemon
    // of their own when none answers.
    writeFile(m_dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n");
    // Set in this process's own environment, which pactl() children inherit. m_environment was
    // copied before this, so the removal below keeps any outer PULSE_SERVER away from the server.
    qputenv("PULSE_SERVER", address());
    qputenv("PULSE_CLIENTCONFIG", m_dir.filePath(QStringLiteral("client.conf")).toUtf8());

    m_environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                         m_dir.filePath(QStringLiteral("runtime")));
    m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_environment.remove(QStringLiteral("PULSE_SERVER"));
}

SoundServer::~SoundServer()
{
    kill();
}

bool SoundServer::available(Kind kind)
{
    if (!installed("pactl"))
        return false;
    return kind == Kind::PipeWire ? installed("pipewire") && installed("pipewire-pulse")
                                  : installed("pulseaudio");
}

bool SoundServer::start()
{
    // If a program fails to start, start() returns false and leaves the ones already started in
    // m_processes for kill() to end.
    for (const auto& [program, arguments] : programs()) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_environment);
        // Errors reach the test's stderr; standard output is discarded.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        // A test that dies leaves no server behind.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->start(program, arguments);
        if (!process->waitForStarted())
            return false;
        m_processes.push_back(std::move(process));
    }
    const QDeadlineTimer deadline(kAnswersWithinMs);
    while (!pactl({QStringLiteral("info")})) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    // PulseAudio has its sink from its script; PipeWire is given one as it answers.
    return m_kind != Kind::PipeWire ||
           pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=test_null")});
}

// Reverse order ends pipewire-pulse before the pipewire it runs on. QProcess::kill sends SIGKILL,
// so the server gets no chance to remove its own socket.
void SoundServer::kill()
{
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->kill();
        (*it)->waitForFinished();
    }
    m_processes.clear();
    QFile::remove(socketPath());
}

std::optional<QString> SoundServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // A pactl that does not finish within waitForFinished's default 30 s, that crashes or that
    // exits non-zero counts as failure.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool SoundServer::hasClient(const QString& applicationName) const
{
    // Plain substring search of the pactl list clients output, e.g. for application.name =
    // "Palmora".
    return pactl({QStringLiteral("list"), QStringLiteral("clients")})
        .value_or(QString())
        .contains(QStringLiteral("application.name = \"%1\"").arg(applicationName));
}

std::vector<std::pair<QString, QStringList>> SoundServer::programs() const
{
    if (m_kind == Kind::PipeWire)
        return {{QStringLiteral("pipewire"), {}}, {QStringLiteral("pipewire-pulse"), {}}};
    // Keeps the daemon in the foreground, never exiting when idle and writing no pid file. -n
    // skips the default script and -F loads session.pa in its place.
    return {{QStringLiteral("pulseaudio"),
             {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
              QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
              QStringLiteral("--disallow-exit"), QStringLiteral("--disable-shm=yes"),
              QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
              QStringLiteral("-F"), m_dir.filePath(QStringLiteral("session.pa"))}}};
}

QByteArray SoundServer::address() const
{
    if (m_kind == Kind::PulseAudioOverTcp)
        return "tcp:127.0.0.1:" + QByteArray::number(m_port);
    return "unix:" + socketPath().toUtf8();
}

QString SoundServer::socketPath() const
{
    // pipewire-pulse makes its socket under XDG_RUNTIME_DIR, which points at runtime; PulseAudio's
    // socket path comes from session.pa.
    return m_dir.filePath(m_kind == Kind::PipeWire ? QStringLiteral("runtime/pulse/native")
                                                   : QStringLiteral("pulse/native"));
}
