/*
 * Writes one crash report file using only open, write, close and the backtrace calls, with no
 * allocation. reportPath builds the file name from the crash time and process id in a stack
 * buffer. writeCrashReport creates the file and sends the header lines through an Output buffer.
 * It flushes that buffer so the backtrace, which backtrace_symbols_fd writes straight to the
 * descriptor, lands after the "Backtrace:" line, then adds a trailer. Any failed write makes the
 * result false, but the remaining steps are still attempted.
 */
#include "platform/crash/CrashReportWriter.h"

#include "config/Names.h"
#include "platform/crash/CrashFormat.h"

#include <cerrno>
#include <cstdint>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

// Gathers text in a fixed buffer and writes it out with write(2), retrying what was cut short.
class Output
{
  public:
    explicit Output(int fd)
        : m_fd(fd)
    {
    }

    // Flushes whenever the 1024-byte buffer is full, so text of any length passes through in
    // pieces.
    void put(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            if (m_length == sizeof m_buffer)
                flush();
            m_buffer[m_length++] = text[i];
        }
    }
    void put(const char* text)
    {
        std::size_t length = 0;
        while (text[length] != '\0')
            ++length;
        put(text, length);
    }
    void putDecimal(unsigned long long value)
    {
        char digits[crashformat::kDecimalMax];
        put(digits, crashformat::formatDecimal(digits, value));
    }
    void putHex(unsigned long long value)
    {
        char digits[crashformat::kHexMax];
        put(digits, crashformat::formatHex(digits, value));
    }
    void putTime(long long seconds)
    {
        char text[crashformat::kTimeMax];
        put(text, crashformat::formatUtcTime(text, seconds));
    }

    // Loops until every buffered byte is written, since write may take only part of it. EINTR is
    // retried; an error or a zero-byte write gives up on the rest of this buffer and marks the
    // output failed. The buffer is emptied either way, and after one failure every later flush
    // also reports failure.
    bool flush()
    {
        std::size_t done = 0;
        while (done < m_length) {
            const ssize_t written = ::write(m_fd, m_buffer + done, m_length - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_ok = false;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        m_length = 0;
        return m_ok;
    }

  private:
    int m_fd;
    char m_buffer[1024];
    std::size_t m_length = 0;
    // Sticky: set false by any failed write and never set back.
    bool m_ok = true;
};

// directory + "crash-<time>-<pid>.txt"; false when it does not fit.
bool reportPath(char* out, std::size_t capacity, const char* directory, const CrashFacts& facts)
{
    // Enough for the longest name: 6 + 20 + 1 + 20 + 4 = 51 chars, even when a negative time or
    // pid becomes a twenty-digit unsigned value.
    char name[64];
    std::size_t length = 0;
    const auto add = [&](const char* text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            name[length++] = text[i];
    };
    char number[crashformat::kDecimalMax];
    add("crash-", 6);
    add(number, crashformat::formatDecimal(number, static_cast<unsigned long long>(facts.time)));
    add("-", 1);
    add(number, crashformat::formatDecimal(number, static_cast<unsigned long long>(facts.pid)));
    add(".txt", 4);

    std::size_t at = 0;
    // Copies the directory, always leaving room for the NUL. With directory "/r/", time 100 and
    // pid 42 the result is "/r/crash-100-42.txt".
    for (; directory[at] != '\0'; ++at) {
        if (at + 1 >= capacity)
            return false;
        out[at] = directory[at];
    }
    // Needs room for the name and its NUL; a path that would be cut short is refused rather than
    // truncated.
    if (at + length + 1 > capacity)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        out[at + i] = name[i];
    out[at + length] = '\0';
    return true;
}

} // namespace

bool writeCrashReport(const char* directory, const CrashFacts& facts)
{
    char path[PATH_MAX];
    if (!reportPath(path, sizeof path, directory, facts))
        return false;
    int fd = -1;
    do {
        // O_EXCL makes the call fail when the name already exists, instead of overwriting that
        // file; mode 0600 lets only the owner read the report.
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;

    Output out(fd);
    out.put(kApplicationName);
    out.put(" crash report\nTime: ");
    out.putTime(facts.time);
    out.put("\nVersion: ");
    out.put(facts.version);
    out.put("\nProcess: ");
    out.putDecimal(static_cast<unsigned long long>(facts.pid));
    out.put("\nReason: ");
    // An exception text replaces the signal line, so an abort that follows an uncaught exception
    // reads as that exception.
    if (facts.exception[0] != '\0') {
        out.put("uncaught exception ");
        out.put(facts.exception);
    } else {
        out.put("signal ");
        out.put(crashformat::signalName(facts.signal));
        out.put(" (");
        out.putDecimal(static_cast<unsigned long long>(facts.signal));
        out.put(")");
        if (facts.hasFaultAddress) {
            out.put(" at ");
            out.putHex(reinterpret_cast<std::uintptr_t>(facts.faultAddress));
        }
    }
    out.put("\nBacktrace:\n");
    // Must come before the backtrace: backtrace_symbols_fd writes to fd directly, and any text
    // still in the buffer would otherwise land after it.
    bool ok = out.flush();

    void* frames[kCrashBacktraceFrames];
    const int count = backtrace(frames, kCrashBacktraceFrames);
    backtrace_symbols_fd(frames, count, fd);

    out.put("End of report\n");
    // The flush is evaluated first, so the trailer is written even when an earlier write failed.
    ok = out.flush() && ok;
    // Closes the file even after a failed write; the result is true only when every flush and the
    // close succeeded.
    return ::close(fd) == 0 && ok;
}
