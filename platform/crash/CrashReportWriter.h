#pragma once

// What a report says about one crash, gathered so that writing it needs no allocation.
struct CrashFacts
{
    const char* version = "";
    int signal = 0;
    bool hasFaultAddress = false; // SIGSEGV and SIGBUS name the address that faulted
    const void* faultAddress = nullptr;
    const char* exception = ""; // the uncaught exception's text, empty for a plain signal
    long long time = 0;         // seconds since the epoch
    long pid = 0;
};

// Creates a new report file in directory (a path ending in '/'), writes the facts and a backtrace
// of the calling thread into it, and closes it. Uses only async-signal-safe calls. Returns whether
// the report was written in full.
bool writeCrashReport(const char* directory, const CrashFacts& facts);

// How many frames a report's backtrace holds at most.
inline constexpr int kCrashBacktraceFrames = 64;
