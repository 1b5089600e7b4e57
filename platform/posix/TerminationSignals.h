#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

// The signals that end the process through its normal termination: a logout or kill (SIGTERM),
// Ctrl+C in a terminal (SIGINT), and the terminal or the session going away (SIGHUP).
inline constexpr std::array kTerminationSignals{SIGTERM, SIGINT, SIGHUP};

// Holds the termination signals back on the calling thread, and on the threads it starts from
// now on, until a TerminationSignals lets them through. Called first in main, so that a signal
// sent while the process starts up waits for the handler instead of ending it on the spot.
void blockTerminationSignals();
// Lets them through again on the calling thread; one held back meanwhile is delivered now.
void unblockTerminationSignals();

// The termination signals as a Qt signal on the main thread, so that the process ends through
// its normal termination instead of by the signal. One per process, made on the main thread: the
// handlers are installed first, then the signals are let through (one that came while they were
// held back arrives now). They stay installed until it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT

  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signalNumber);

  private:
    QSocketNotifier* m_notifier = nullptr;
};
