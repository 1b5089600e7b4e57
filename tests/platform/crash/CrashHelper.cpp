// Starts the crash reporter, then ends the way argv[1] says. Exit status 3 or 4: start() failed
// the first or the second time; 2: an unknown way to end.

#include "platform/crash/SignalCrashReporter.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>

// The functions a report's backtrace must name: not inlined so they keep their frames, and with
// code after the fatal call so its return address still falls inside them.
static volatile bool g_always = true;

__attribute__((noinline)) void crashHelperSegfault()
{
    // A real fault on a page nobody may touch; a null store would be caught by a sanitizer first.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile int*>(page) = 1;
    std::puts("not reached");
}

__attribute__((noinline)) void crashHelperAbort()
{
    if (g_always)
        std::abort();
    std::puts("not reached");
}

__attribute__((noinline)) void crashHelperThrow()
{
    if (g_always)
        throw std::runtime_error("boom");
    std::puts("not reached");
}

__attribute__((noinline)) void crashHelperThrowInt()
{
    if (g_always)
        throw 42;
    std::puts("not reached");
}

__attribute__((noinline)) int crashHelperRecurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == INT_MAX) // never: the stack runs out long before
        return 0;
    return crashHelperRecurse(depth + 1) + frame[0];
}

__attribute__((noinline)) void crashHelperRaise()
{
    if (g_always)
        raise(SIGFPE);
    std::puts("not reached");
}

int main(int argc, char** argv)
{
    // The test wants the signal, not a core file in its working directory.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    SignalCrashReporter reporter(QStringLiteral("9.8.7-test"));
    if (!reporter.start())
        return 3;
    if (!SignalCrashReporter(QStringLiteral("other")).start())
        return 4;

    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "exit") == 0)
        return 0;
    if (std::strcmp(mode, "segv") == 0)
        crashHelperSegfault();
    else if (std::strcmp(mode, "abort") == 0)
        crashHelperAbort();
    else if (std::strcmp(mode, "throw") == 0)
        crashHelperThrow();
    else if (std::strcmp(mode, "throw-int") == 0)
        crashHelperThrowInt();
    else if (std::strcmp(mode, "overflow") == 0)
        return crashHelperRecurse(0);
    else if (std::strcmp(mode, "fpe") == 0)
        crashHelperRaise();
    return 2;
}
