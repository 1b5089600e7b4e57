#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a logout, kill, Ctrl+C in a terminal) as a Qt signal on the main thread,
// so that the process ends through its normal termination instead of by the signal. One per
// process; the handlers stay installed until it is destroyed.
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
