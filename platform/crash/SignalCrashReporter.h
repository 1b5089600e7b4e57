#pragma once

#include "platform/CrashReporter.h"

#include <QString>

// CrashReporter that writes one report file under $XDG_STATE_HOME/palmora/crashes/ when the
// process dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or SIGABRT or of an uncaught exception, then
// lets the process die of the same signal.
class SignalCrashReporter : public CrashReporter
{
  public:
    explicit SignalCrashReporter(QString version);

    bool start() override;

  private:
    const QString m_version;
};
