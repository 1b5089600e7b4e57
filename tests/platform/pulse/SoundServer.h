#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <optional>

// A PulseAudio daemon of the test's own, with one null sink, at a socket in a temporary folder.
// Making it points this process's libpulse at that socket (PULSE_SERVER) without ever starting a
// server by itself; the daemon is not started until start().
class SoundServer
{
  public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether a daemon can be run here at all.
    static bool available();

    // Starts the daemon; true once it answers.
    bool start();
    // Ends it as a crash would, and removes the socket it leaves.
    void kill();
    // pactl's command on this server; its output, or none when it failed.
    std::optional<QString> pactl(const QStringList& arguments) const;
    // Whether a client of that application name is connected.
    bool hasClient(const QString& applicationName) const;

  private:
    QString socketPath() const;

    QTemporaryDir m_dir;
    QProcess m_daemon;
};
