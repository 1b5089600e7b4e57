#pragma once

#include "player/Timer.h"

#include <QList>
#include <chrono>
#include <memory>

// A timer that fires only when the test says so.
class ManualTimer : public Timer
{
  public:
    void start(std::chrono::milliseconds startInterval, bool startRepeating) override
    {
        interval = startInterval;
        repeating = startRepeating;
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    // Fires as if the interval had passed; a single-shot timer stops first, as QTimer does.
    void fire()
    {
        if (!active)
            return;
        active = repeating;
        emit timeout();
    }

    std::chrono::milliseconds interval{0};
    bool repeating = false;
    bool active = false;
    int starts = 0;
};

// Makes manual timers and keeps a pointer to each, in the order they were made.
class ManualTimers
{
  public:
    TimerFactory factory()
    {
        return [this] {
            auto timer = std::make_unique<ManualTimer>();
            made << timer.get();
            return timer;
        };
    }

    QList<ManualTimer*> made;
};
