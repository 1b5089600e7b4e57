/*
 * Turns a run's starvation count into a buffer target, and a fill level and a wait into a verdict.
 */
#include "platform/gst/RebufferPolicy.h"

#include <algorithm>

namespace rebuffer {

std::chrono::milliseconds targetAt(int starvation)
{
    // Starvation 3 gives 2000 ms × 4 = 8000 ms; later ones stay at kLargestTarget.
    const int doublings = std::clamp(starvation - 1, 0, 8);
    return std::min(kFirstTarget * (1 << doublings), kLargestTarget);
}

bool playsOn(int percent, std::chrono::milliseconds waited)
{
    return percent >= 100 || (waited >= kLongestRebuffer && percent > 0);
}

} // namespace rebuffer
