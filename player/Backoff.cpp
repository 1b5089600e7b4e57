#include "player/Backoff.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kFirstStep{2000};
constexpr milliseconds kCap{30000};
constexpr milliseconds kPersistentCap{60000};
constexpr int kOutageShare = 3; // a step is a third of the outage so far

double clampedDraw(double draw)
{
    return std::clamp(draw, 0.0, 1.0);
}

} // namespace

milliseconds backoffStep(milliseconds outage, bool persistent)
{
    const milliseconds cap = persistent ? kPersistentCap : kCap;
    return std::clamp(outage / kOutageShare, kFirstStep, cap);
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
