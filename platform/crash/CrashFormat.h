#pragma once

#include <cstddef>

// Text formatting a signal handler may use: no allocation, no locale, no stdio, no errno. Each
// function writes into the buffer it is given (no terminating NUL) and returns how many chars it
// wrote.
namespace crashformat {

inline constexpr std::size_t kDecimalMax = 20; // 18446744073709551615
inline constexpr std::size_t kHexMax = 18;     // 0xffffffffffffffff
inline constexpr std::size_t kTimeMax = 21;    // 2026-12-15T04:19:31Z, or a year of five digits

std::size_t formatDecimal(char* out, unsigned long long value);
std::size_t formatHex(char* out, unsigned long long value);
// A UTC time as YYYY-MM-DDTHH:MM:SSZ; years before 1970 come out as 1970-01-01T00:00:00Z.
std::size_t formatUtcTime(char* out, long long secondsSinceEpoch);
// "SIGSEGV" and the like for the signals we report, "signal" for any other.
const char* signalName(int signal);
// Copies at most capacity - 1 chars of a NUL-terminated text and terminates it.
void copyText(char* out, std::size_t capacity, const char* text);

} // namespace crashformat
