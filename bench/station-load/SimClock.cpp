#include "SimClock.h"

#include <memory>

namespace {

// A timer whose firings are queued on the clock; a stop or a new start makes those queued before
// stale.
class SimTimer : public Timer
{
  public:
    explicit SimTimer(SimClock& clock)
        : m_clock(clock)
    {
    }

    void start(std::chrono::milliseconds interval, bool repeating) override
    {
        m_interval = interval.count();
        m_repeating = repeating;
        m_active = true;
        schedule(++m_run);
    }
    void stop() override
    {
        m_active = false;
        ++m_run;
    }
    bool isActive() const override { return m_active; }

  private:
    void schedule(std::uint64_t run)
    {
        // Every timer outlives the queue's running (the listeners are made before the clock
        // runs and go only after it has stopped), so a plain pointer is safe, and small enough
        // for the task to need no allocation of its own.
        m_clock.at(m_interval, [this, run] {
            if (m_active && m_run == run)
                fire(run);
        });
    }
    void fire(std::uint64_t run)
    {
        if (m_repeating)
            schedule(run);
        else
            m_active = false;
        emit timeout();
    }

    SimClock& m_clock;
    SimClock::Ms m_interval = 0;
    bool m_repeating = false;
    bool m_active = false;
    std::uint64_t m_run = 0;
};

} // namespace

void SimClock::at(Ms delay, std::function<void()> task)
{
    m_due.push({m_now + std::max<Ms>(delay, 0), m_queued++, std::move(task)});
}

void SimClock::runUntil(Ms until)
{
    while (!m_due.empty() && m_due.top().when <= until) {
        // The queue's top is const; the task is moved out before the entry goes.
        Due next = std::move(const_cast<Due&>(m_due.top()));
        m_due.pop();
        m_now = next.when;
        next.task();
    }
    m_now = until;
}

TimerFactory SimClock::timers()
{
    return [this](const char* name) {
        auto timer = std::make_unique<SimTimer>(*this);
        timer->setObjectName(QLatin1String(name));
        return timer;
    };
}
