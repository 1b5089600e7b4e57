#pragma once

#include <chrono>

// How long to wait before the n-th attempt (from 0) to bring a dropped stream back: 1 s, 2 s,
// 4 s ... capped at 30 s, shortened by up to a tenth by the jitter (0 to 1) so that many players
// dropped by one server do not all come back in the same second.
std::chrono::milliseconds backoffDelay(int attempt, double jitter);

// Audio that has played this long counts as steady: when it drops, the first attempt to bring it
// back is made at once, and the schedule starts afresh.
constexpr std::chrono::milliseconds kSteadyAudio{2000};

// How often a failure that a retry will rarely mend soon (a missing or forbidden stream, content
// that is not audio, a refused certificate) is tried again.
constexpr std::chrono::milliseconds kSlowRetry{60000};
