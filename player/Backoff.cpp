#include "player/Backoff.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kFirstStep{2000};
constexpr milliseconds kCap{30000};
constexpr milliseconds kPersistentCap{60000};
// A step grows with the square of the outage so far: after 20 s of it a step is 8 s, after a
// minute it has reached the cap.
constexpr milliseconds kGrowth{50000};

double clampedDraw(double draw)
{
    return std::clamp(draw, 0.0, 1.0);
}

} // namespace

milliseconds backoffStep(milliseconds outage, bool persistent)
{
    const milliseconds cap = persistent ? kPersistentCap : kCap;
    const milliseconds step{outage.count() * outage.count() / kGrowth.count()};
    return std::clamp(step, kFirstStep, cap);
}

milliseconds spreadWait(milliseconds step, double draw)
{
    const double share = 0.5 + 0.5 * clampedDraw(draw);
    return milliseconds(static_cast<long long>(static_cast<double>(step.count()) * share));
}

Backoff::Backoff(Random random)
    : m_random(std::move(random))
{
}

milliseconds Backoff::next(bool persistent, bool grows)
{
    const milliseconds wait = spreadWait(backoffStep(m_outage, persistent), m_random());
    if (grows)
        m_outage += wait;
    return wait;
}

void Backoff::restart()
{
    m_outage = milliseconds(0);
}

milliseconds Backoff::drawBelow(milliseconds bound)
{
    return milliseconds(
        static_cast<long long>(static_cast<double>(bound.count()) * clampedDraw(m_random())));
}
