#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

// A sound server of the test's own that speaks the Pulse protocol at a socket in a temporary
// folder: a PulseAudio daemon with one null sink, or PipeWire with its Pulse server; or PulseAudio
// on a TCP port of 127.0.0.1, which leaves no socket to see. Making it points this process's
// libpulse at it (PULSE_SERVER) without ever starting a server by itself; the server is not
// started until start().
class SoundServer
{
  public:
    enum class Kind { PulseAudio, PipeWire, PulseAudioOverTcp };

    explicit SoundServer(Kind kind);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether such a server can be run here at all.
    static bool available(Kind kind);

    // Starts the server; true once it answers.
    bool start();
    // Ends it as a crash would, and removes the socket it leaves.
    void kill();
    // pactl's command on this server; its output, or none when it failed.
    std::optional<QString> pactl(const QStringList& arguments) const;
    // Whether a client of that application name is connected.
    bool hasClient(const QString& applicationName) const;

  private:
    // The programs that make up the server, in the order they start, with their arguments.
    std::vector<std::pair<QString, QStringList>> programs() const;
    QString socketPath() const;
    // Where libpulse is told to find the server.
    QByteArray address() const;

    const Kind m_kind;
    quint16 m_port = 0; // over TCP
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
