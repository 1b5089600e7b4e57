#pragma once

#include <QObject>

class QSocketNotifier;

namespace demostation {

// Turns SIGTERM and SIGINT into QCoreApplication::quit() on the main thread, so the station
// stops its encoder and closes its listeners before exiting. One instance per process.
class QuitOnSignal : public QObject
{
    Q_OBJECT

  public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

  private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace demostation
