#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int kAnswersWithinMs = 10000;

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

} // namespace

SoundServer::SoundServer()
{
    for (const char* folder : {"pulse", "home", "runtime"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(m_dir.filePath(QStringLiteral("session.pa")),
              "load-module module-null-sink sink_name=test_null\n"
              "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                  socketPath().toUtf8() + "\n");
    writeFile(m_dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n");
    qputenv("PULSE_SERVER", "unix:" + socketPath().toUtf8());
    qputenv("PULSE_CLIENTCONFIG", m_dir.filePath(QStringLiteral("client.conf")).toUtf8());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       m_dir.filePath(QStringLiteral("runtime")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
}

SoundServer::~SoundServer()
{
    kill();
}

bool SoundServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
}

bool SoundServer::start()
{
    m_daemon.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disallow-exit"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                    QStringLiteral("-F"), m_dir.filePath(QStringLiteral("session.pa"))});
    if (!m_daemon.waitForStarted())
        return false;
    const QDeadlineTimer deadline(kAnswersWithinMs);
    while (!deadline.hasExpired() && m_daemon.state() == QProcess::Running) {
        if (pactl({QStringLiteral("info")}))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void SoundServer::kill()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QFile::remove(socketPath());
}

std::optional<QString> SoundServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool SoundServer::hasClient(const QString& applicationName) const
{
    return pactl({QStringLiteral("list"), QStringLiteral("clients")})
        .value_or(QString())
        .contains(QStringLiteral("application.name = \"%1\"").arg(applicationName));
}

QString SoundServer::socketPath() const
{
    return m_dir.filePath(QStringLiteral("pulse/native"));
}
