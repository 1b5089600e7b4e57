#pragma once

#include "platform/CrashReporter.h"

#include <QString>

// CrashReporter that writes one report file under $XDG_STATE_HOME/palmora/crashes/ (by default
// ~/.local/state/palmora/crashes/) when the process dies of SIGSEGV, SIGBUS, SIGILL, SIGFPE or
// SIGABRT, a stack overflow included, or of an uncaught exception: the time, the version, the
// signal or the exception's text and a backtrace. The process then dies of the same signal as it
// would have, core dump and exit status alike. The handlers belong to the process: the first
// start() of any instance installs them.
class SignalCrashReporter : public CrashReporter
{
  public:
    explicit SignalCrashReporter(QString version);

    bool start() override;

    // Where reports go, from the environment as it is now.
    static QString reportDirectory();

  private:
    const QString m_version;
};
