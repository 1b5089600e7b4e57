#include "platform/crash/SignalCrashReporter.h"

#include "config/Names.h"
#include "platform/crash/CrashFormat.h"
#include "platform/crash/CrashReportWriter.h"

#include <QDir>
#include <QFile>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <limits.h>
#include <string>
#include <sys/syscall.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handlers read, prepared by start() so a crash only copies and writes. A signal
// handler can reach no object, so this is the one piece of process-wide state.
struct CrashState
{
    char directory[PATH_MAX] = {}; // ends with '/'
    char version[256] = {};
    char exception[2048] = {}; // set by the terminate handler just before it aborts
    std::atomic<long> reportingThread{0};
    std::atomic<bool> terminating{false};
};

CrashState g_state;
std::atomic<bool> g_installed{false};

// A stack for the handlers, so an overflowed stack can still be reported.
alignas(16) char g_alternateStack[128 * 1024];

long currentThread()
{
    return syscall(SYS_gettid);
}

[[noreturn]] void dieOf(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal); // only if the default action could not end us
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    long expected = 0;
    const long self = currentThread();
    if (!g_state.reportingThread.compare_exchange_strong(expected, self)) {
        // This thread faulted while writing the report: die of it, without a second report.
        if (expected == self)
            dieOf(signal);
        // Another thread is writing the report and will end the process; give it time.
        timespec pauseTime{10, 0};
        while (nanosleep(&pauseTime, &pauseTime) != 0) {
        }
        dieOf(signal);
    }

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    CrashFacts facts;
    facts.version = g_state.version;
    facts.signal = signal;
    facts.exception = signal == SIGABRT ? g_state.exception : "";
    facts.hasFaultAddress = info && (signal == SIGSEGV || signal == SIGBUS) && info->si_code > 0;
    if (facts.hasFaultAddress)
        facts.faultAddress = info->si_addr;
    facts.time = now.tv_sec;
    facts.pid = getpid();
    writeCrashReport(g_state.directory, facts);
    dieOf(signal);
}

// The uncaught exception's type and text, or why there is none.
std::string describeCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "(terminate called without an active exception)";
    std::string type = "of unknown type";
    if (const std::type_info* info = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
        type = status == 0 && demangled ? demangled : info->name();
        std::free(demangled);
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& error) {
        return type + ": " + error.what();
    } catch (...) {
        return type;
    }
}

// Runs in the thread that let the exception escape, outside any signal handler, so it may
// allocate. It only records the text; the abort it ends with writes the one report.
[[noreturn]] void onTerminate()
{
    if (!g_state.terminating.exchange(true)) {
        try {
            crashformat::copyText(g_state.exception, sizeof g_state.exception,
                                  describeCurrentException().c_str());
        } catch (...) {
            crashformat::copyText(g_state.exception, sizeof g_state.exception,
                                  "(the exception could not be described)");
        }
    }
    std::abort();
}

bool installAlternateStack()
{
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return true; // someone (a sanitizer, say) already gave this thread one
    stack_t stack = {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    return sigaltstack(&stack, nullptr) == 0;
}

} // namespace

SignalCrashReporter::SignalCrashReporter(QString version)
    : m_version(std::move(version))
{
}

QString SignalCrashReporter::reportDirectory()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QLatin1Char('/') + QLatin1String(kProgramName) +
                           QStringLiteral("/crashes"));
}

bool SignalCrashReporter::start()
{
    if (g_installed.load())
        return true;

    const QString directory = reportDirectory();
    if (!QDir().mkpath(directory))
        return false;
    // Reports show paths and memory addresses of this user's process; only the user reads them.
    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray encoded = QFile::encodeName(directory) + '/';
    // Leave room for the file name the handler adds.
    if (encoded.size() + 64 > static_cast<qsizetype>(sizeof g_state.directory))
        return false;
    crashformat::copyText(g_state.directory, sizeof g_state.directory, encoded.constData());
    crashformat::copyText(g_state.version, sizeof g_state.version, m_version.toUtf8().constData());

    // backtrace() loads the unwinder on its first call, which allocates: do it now, not in a crash.
    void* frames[4];
    backtrace(frames, 4);

    if (!installAlternateStack())
        return false;
    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // Reset to the default on entry and leave the signal unblocked, so a fault inside the handler
    // ends the process instead of looping or hanging.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int signal : kFatalSignals) {
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    std::set_terminate(onTerminate);
    g_installed = true;
    return true;
}
