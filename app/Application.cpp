/*
 * Wraps QApplication's event delivery in a try block; both catch clauses hand a description to
 * escaped, whose choice rests on the two replaceable functions the constructor sets.
 */
#include "app/Application.h"

#include "config/Names.h"

#include <cstdio>
#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_crashOnExceptions([] { return true; })
    , m_terminate([] { std::terminate(); })
{
}

void Application::setCrashOnExceptions(std::function<bool()> crashOnExceptions)
{
    m_crashOnExceptions = std::move(crashOnExceptions);
}

void Application::setTerminate(std::function<void()> terminate)
{
    m_terminate = std::move(terminate);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        escaped(exception.what());
    } catch (...) {
        escaped("an exception of unknown type");
    }
    // Reached only after a caught exception was ignored; false tells Qt the event went unhandled.
    return false;
}

void Application::escaped(const char* what)
{
    if (m_crashOnExceptions()) {
        // The return matters only when the terminate function comes back, as a test's may.
        m_terminate();
        return;
    }
    std::fprintf(stderr, "%s: ignored an exception from an event handler: %s\n", kProgramName,
                 what);
    std::fflush(stderr);
}
