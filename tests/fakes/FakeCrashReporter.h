/*
 * Stands in for the crash reporter; each start succeeds and bumps starts.
 */
#pragma once

#include "platform/CrashReporter.h"

// Counts its starts.
class FakeCrashReporter : public CrashReporter
{
  public:
    bool start() override
    {
        ++starts;
        return true;
    }

    int starts = 0;
};
