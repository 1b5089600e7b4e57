#include "player/Backoff.h"

#include <algorithm>

std::chrono::milliseconds backoffDelay(int attempt, double jitter)
{
    constexpr long long kFirstMs = 1000;
    constexpr long long kCapMs = 30000;
    const int doublings = std::clamp(attempt, 0, 5); // 2^5 s is already past the cap
    const long long base = std::min(kFirstMs << doublings, kCapMs);
    const double shortened = static_cast<double>(base) * (1.0 - 0.1 * std::clamp(jitter, 0.0, 1.0));
    return std::chrono::milliseconds(static_cast<long long>(shortened));
}
