#pragma once

// Writes a report when the process dies of a fatal signal or an uncaught exception, then lets it
// die as it would have.
class CrashReporter
{
  public:
    virtual ~CrashReporter() = default;
    // Installs the handlers; only the first call does anything. Returns whether they are in place.
    virtual bool start() = 0;
};
