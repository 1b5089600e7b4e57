#pragma once

#include <chrono>
#include <functional>

// The waits between attempts to bring the stream back over one outage, whatever failed. The first
// comes within 1 to 2 s, and so do the others for the first 10 s; then each step is the square of
// the outage so far over 50 s (8 s after 20 s of it), so that a short outage, such as a server's
// restart, costs a few seconds, while the listeners of a station gone for a minute come back
// spread over the next 30 s rather than in a wave; steps stop growing at 30 s,
// or at 60 s after a failure that a retry rarely mends soon (a missing stream, content that is not
// audio). Each wait is drawn between half its step and the whole step, so that players dropped
// together by one server do not come back together. The outage is counted in the waits it has
// cost, so the schedule depends on nothing but the failures and the draws.
class Backoff
{
  public:
    // Uniform in [0, 1).
    using Random = std::function<double()>;

    explicit Backoff(Random random);

    // The wait before the next attempt, after one that failed. An attempt that gave some audio
    // (`grows` false) is no reason to wait longer next time: its wait does not count.
    std::chrono::milliseconds next(bool persistent, bool grows = true);
    // A new outage: the next wait is a first one again.
    void restart();
    // A wait drawn uniformly below the bound.
    std::chrono::milliseconds drawBelow(std::chrono::milliseconds bound);

  private:
    Random m_random;
    std::chrono::milliseconds m_outage{0};
};

// The step after an outage of that length (see Backoff).
std::chrono::milliseconds backoffStep(std::chrono::milliseconds outage, bool persistent);
// The wait for a step and a draw in [0, 1): from half the step up to the whole.
std::chrono::milliseconds spreadWait(std::chrono::milliseconds step, double draw);

// Audio that has played this long counts as steady: when it drops, the first attempt to bring it
// back is made at once, and the schedule starts afresh.
constexpr std::chrono::milliseconds kSteadyAudio{2000};

// The network's return is followed by a retry within this long, at a random moment: a city's Wi-Fi
// coming back must not bring every listener to the station in the same millisecond.
constexpr std::chrono::milliseconds kNetworkBackSpread{1000};
