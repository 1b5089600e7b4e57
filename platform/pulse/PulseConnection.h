#pragma once

#include <QObject>
#include <cstdint>

struct pa_context;
struct pa_threaded_mainloop;

// One connection to the sound server through libpulse, run on libpulse's own thread, and
// subscribed to its sinks; what happens on it is told on the owner's thread. It finds the server
// as every libpulse client does and never starts one itself.
class PulseConnection : public QObject
{
    Q_OBJECT

  public:
    explicit PulseConnection(QObject* parent = nullptr);
    ~PulseConnection() override;
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects, unless connected or connecting; the outcome comes as ready() or lost().
    void open();
    // Connected or connecting.
    bool isOpen() const { return m_context != nullptr; }

  signals:
    void ready();
    // The connection could not be made, or the server went away; open() tries again.
    void lost();
    // The server gained a sink (an output device).
    void sinkAdded();

  private:
    enum class Event { Ready, Lost, SinkAdded };
    // libpulse's callbacks, with its own types (see the source).
    friend struct PulseCallbacks;

    // From libpulse's thread, under its lock: the event goes to the owner's thread, tagged with
    // the connection it came from.
    void post(Event event);
    void deliver(std::uint64_t generation, Event event);
    void close();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    // Which connection an event belongs to: one posted by a connection since closed is dropped.
    // Changed on the owner's thread under libpulse's lock, read under it or on the owner's thread.
    std::uint64_t m_generation = 0;
};
