#pragma once

#include <chrono>

// How long to wait before the n-th attempt (from 0) to bring a dropped stream back: 1 s, 2 s,
// 4 s ... capped at 30 s, shortened by up to a tenth by the jitter (0 to 1) so that many players
// dropped by one server do not all come back in the same second.
std::chrono::milliseconds backoffDelay(int attempt, double jitter);

// Audio that has played this long without a failure resets the schedule.
constexpr std::chrono::milliseconds kSteadyAudio{20000};
