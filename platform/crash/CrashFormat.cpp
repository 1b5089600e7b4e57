/*
 * Turns numbers, times and signal numbers into text using plain loops over buffers the caller
 * supplies, so a crash handler can build a report without library calls. formatDecimal, formatHex
 * and formatUtcTime each write text with no terminator and return its length. formatUtcTime splits
 * seconds into days and a second of the day, turns the days into a calendar date with
 * civilFromDays, and writes each field through formatPadded. copyText is the one function that
 * writes a terminating NUL.
 */
#include "platform/crash/CrashFormat.h"

#include <csignal>

namespace crashformat {

namespace {

// Writes value as exactly width digits.
void formatPadded(char* out, unsigned long long value, std::size_t width)
{
    // Fills from the right, so a value with more digits than width loses its leading digits (123
    // at width 2 gives "23"), and a shorter one gets leading zeros (7 at width 2 gives "07").
    for (std::size_t i = width; i > 0; --i) {
        out[i - 1] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

struct CivilDate
{
    long long year;
    unsigned month;
    unsigned day;
};

// The proleptic Gregorian date of a day counted from 1970-01-01. Counting from 0000-03-01 puts
// the leap day last in the year, so each 400-year era has the same shape.
CivilDate civilFromDays(long long days)
{
    days += 719468; // days from 0000-03-01 to 1970-01-01
    // 146097 is the number of days in 400 Gregorian years, so the era and the day inside it are
    // found without any loop over years.
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    // Worked for 1970-01-01 (days 0): days becomes 719468, era 4, dayOfEra 135080, yearOfEra
    // (135080 - 92 + 3 - 0) / 365 = 369, dayOfYear 306, monthFromMarch 10, day 306 - 306 + 1 = 1,
    // month 1, and year 369 + 1600 + 1 = 1970.
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const auto month =
        static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the March-based year that began in the previous calendar
    // year, hence the added one.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

} // namespace

std::size_t formatDecimal(char* out, unsigned long long value)
{
    char reversed[kDecimalMax];
    std::size_t length = 0;
    // A do-while, so that zero still yields the single digit "0"; kDecimalMax digits hold the
    // largest unsigned long long.
    do {
        reversed[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = reversed[length - 1 - i];
    return length;
}

std::size_t formatHex(char* out, unsigned long long value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::size_t digits = 1;
    // Counts significant nibbles, at least one: 0 gives "0x0" and 255 gives "0xff". Stopping at 16
    // keeps every shift below 64 bits.
    while (digits < 16 && (value >> (4 * digits)) != 0)
        ++digits;
    out[0] = '0';
    out[1] = 'x';
    for (std::size_t i = 0; i < digits; ++i)
        out[2 + i] = kDigits[(value >> (4 * (digits - 1 - i))) & 0xf];
    return 2 + digits;
}

std::size_t formatUtcTime(char* out, long long secondsSinceEpoch)
{
    if (secondsSinceEpoch < 0)
        secondsSinceEpoch = 0;
    // Five-digit years are far beyond any clock we run on; stop there so the buffer bound holds.
    constexpr long long kLast = 253402300799LL * 10; // well inside year 99999
    if (secondsSinceEpoch > kLast)
        secondsSinceEpoch = kLast;
    const long long days = secondsSinceEpoch / 86400;
    const long long secondOfDay = secondsSinceEpoch % 86400;
    const CivilDate date = civilFromDays(days);

    std::size_t at = 0;
    // The year only takes a fifth digit once it passes 9999, and with the clamp above the output
    // stays within kTimeMax.
    const std::size_t yearWidth = date.year > 9999 ? 5 : 4;
    formatPadded(out, static_cast<unsigned long long>(date.year), yearWidth);
    at += yearWidth;
    const auto field = [&](char separator, unsigned long long value) {
        out[at++] = separator;
        formatPadded(out + at, value, 2);
        at += 2;
    };
    field('-', date.month);
    field('-', date.day);
    field('T', static_cast<unsigned long long>(secondOfDay / 3600));
    field(':', static_cast<unsigned long long>(secondOfDay / 60 % 60));
    field(':', static_cast<unsigned long long>(secondOfDay % 60));
    out[at++] = 'Z';
    return at;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void copyText(char* out, std::size_t capacity, const char* text)
{
    if (capacity == 0)
        return;
    std::size_t i = 0;
    // A null text is copied as an empty string; the loop stops one short of capacity so the NUL
    // always fits.
    for (; text && text[i] != '\0' && i + 1 < capacity; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

} // namespace crashformat
