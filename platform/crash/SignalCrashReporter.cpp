#include "platform/crash/SignalCrashReporter.h"

#include <utility>

SignalCrashReporter::SignalCrashReporter(QString version)
    : m_version(std::move(version))
{
}

bool SignalCrashReporter::start()
{
    return true;
}
