#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

// A timer that fires timeout() on the main thread, once or repeatedly. The player screen's parts
// and the shell take theirs from a factory, so that a test moves time by hand instead of waiting.
class Timer : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Fires after the interval (and every interval after that when repeating). Starting an active
    // timer starts it afresh.
    virtual void start(std::chrono::milliseconds interval, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

  signals:
    void timeout();
};

// A new timer, named for what it times (the object's name), by which a test finds it.
using TimerFactory = std::function<std::unique_ptr<Timer>(const char* name)>;

// Timers on QTimer, for the running application.
TimerFactory qtTimers();
