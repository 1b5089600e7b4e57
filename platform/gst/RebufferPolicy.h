#pragma once

#include <chrono>

// When a run that has run dry plays on. Each starvation of a run asks for a larger buffer than
// the last, so a link slower than the stream gives long stretches of sound and few breaks rather
// than many short ones; no wait for it is longer than kLongestRebuffer, so no single silence
// is either, as long as some audio has come in meanwhile.
namespace rebuffer {

inline constexpr std::chrono::milliseconds kFirstTarget{2000};
inline constexpr std::chrono::milliseconds kLargestTarget{8000};
inline constexpr std::chrono::milliseconds kLongestRebuffer{6000};

// The buffer to fill at a run's `starvation`-th starvation (from 1): 2 s, 4 s, then 8 s.
std::chrono::milliseconds targetAt(int starvation);

// Whether to play on, with the network queue `percent` full of the target (100 and more: the
// target is in) after waiting `waited`.
bool playsOn(int percent, std::chrono::milliseconds waited);

} // namespace rebuffer
