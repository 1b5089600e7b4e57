/*
 * Implements the Timer interface on a QTimer and provides the factory that names each new timer.
 */
#include "player/Timer.h"

#include <QTimer>

namespace {

class QtTimer final : public Timer
{
  public:
    QtTimer()
    {
        // A coarse timer may drift by a few percent, which is close enough for retries and minute
        // counts.
        m_timer.setTimerType(Qt::CoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void start(std::chrono::milliseconds interval, bool repeating) override
    {
        m_timer.setSingleShot(!repeating);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
};

} // namespace

TimerFactory qtTimers()
{
    return [](const char* name) {
        auto timer = std::make_unique<QtTimer>();
        timer->setObjectName(QLatin1String(name));
        return timer;
    };
}
