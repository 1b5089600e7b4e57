#pragma once

#include "player/Timer.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

// Simulated time for many listeners at once: a queue of things due, run in time order (and in the
// order they were queued within one millisecond), with timers for the product's classes that
// fire on it. Nothing waits in real time.
class SimClock
{
  public:
    using Ms = std::int64_t;

    Ms now() const { return m_now; }
    // Runs `task` once, `delay` from now.
    void at(Ms delay, std::function<void()> task);
    // Runs everything due up to `until`, then stands there.
    void runUntil(Ms until);
    // Timers on this clock. They must outlive its running.
    TimerFactory timers();

  private:
    struct Due
    {
        Ms when;
        std::uint64_t order;
        std::function<void()> task;
        bool operator>(const Due& other) const
        {
            return when != other.when ? when > other.when : order > other.order;
        }
    };

    Ms m_now = 0;
    std::uint64_t m_queued = 0;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> m_due;
};
