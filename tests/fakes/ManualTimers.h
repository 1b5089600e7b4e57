#pragma once

#include "player/Timer.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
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

// Makes manual timers and keeps a pointer to each (null once it is gone), in the order they were
// made.
class ManualTimers
{
  public:
    TimerFactory factory()
    {
        return [this](const char* name) {
            auto timer = std::make_unique<ManualTimer>();
            timer->setObjectName(QLatin1String(name));
            made << timer.get();
            return timer;
        };
    }

    // The timer last made under that name; the test ends when there is none.
    ManualTimer& named(const char* name) const
    {
        for (auto it = made.crbegin(); it != made.crend(); ++it) {
            if (*it && (*it)->objectName() == QLatin1String(name))
                return **it;
        }
        QByteArray known;
        for (const ManualTimer* timer : made) {
            if (timer)
                known += " \"" + timer->objectName().toUtf8() + '"';
        }
        qFatal("no timer named \"%s\" was made; made:%s", name, known.constData());
    }

    QList<QPointer<ManualTimer>> made;
};
