/*
 * Checks the crashformat helpers against known text: decimal and hexadecimal numbers, UTC
 * timestamps and bounded string copies. Each formatter writes into a caller's fixed-size buffer
 * and returns the count of characters it wrote, with no terminator expected. Qt's own formatting
 * serves as a cross-check where it applies.
 */
#include "platform/crash/CrashFormat.h"

#include <QTest>
#include <csignal>

class CrashFormatTest : public QObject
{
    Q_OBJECT

  private slots:
    void decimal_data();
    void decimal();
    void hex_data();
    void hex();
    void utcTime_data();
    void utcTime();
    void copiesTextWithinItsBuffer();
};

void CrashFormatTest::decimal_data()
{
    QTest::addColumn<qulonglong>("value");
    QTest::newRow("zero") << 0ULL;
    QTest::newRow("one digit") << 7ULL;
    QTest::newRow("round") << 1000ULL;
    // 2^64 - 1, twenty digits, the widest value a qulonglong takes, so kDecimalMax must hold at
    // least that many characters.
    QTest::newRow("largest") << 18446744073709551615ULL;
}

void CrashFormatTest::decimal()
{
    QFETCH(qulonglong, value);
    char out[crashformat::kDecimalMax];
    QCOMPARE(QByteArray(out, qsizetype(crashformat::formatDecimal(out, value))),
             QByteArray::number(value));
}

void CrashFormatTest::hex_data()
{
    QTest::addColumn<qulonglong>("value");
    QTest::addColumn<QByteArray>("text");
    // No zero padding: the digits start at the highest nonzero one, and zero still prints one
    // digit.
    QTest::newRow("zero") << 0ULL << QByteArray("0x0");
    QTest::newRow("address") << 0x7ffd1234abcdULL << QByteArray("0x7ffd1234abcd");
    QTest::newRow("largest") << 0xffffffffffffffffULL << QByteArray("0xffffffffffffffff");
    QTest::newRow("top digit only") << 0x8000000000000000ULL << QByteArray("0x8000000000000000");
}

void CrashFormatTest::hex()
{
    QFETCH(qulonglong, value);
    QFETCH(QByteArray, text);
    char out[crashformat::kHexMax];
    QCOMPARE(QByteArray(out, qsizetype(crashformat::formatHex(out, value))), text);
}

void CrashFormatTest::utcTime_data()
{
    QTest::addColumn<qlonglong>("seconds");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("the epoch") << 0LL << QByteArray("1970-01-01T00:00:00Z");
    // Times before the epoch are expected to print as the epoch itself.
    QTest::newRow("before the epoch") << -5LL << QByteArray("1970-01-01T00:00:00Z");
    QTest::newRow("last second of a day") << 86399LL << QByteArray("1970-01-01T23:59:59Z");
    // 2000 is divisible by 400 and so has a February 29, while 2100 is only divisible by 100 and
    // goes straight from February 28 to March 1.
    QTest::newRow("leap day of a 400th year") << 951782400LL << QByteArray("2000-02-29T00:00:00Z");
    QTest::newRow("day after it") << 951868800LL << QByteArray("2000-03-01T00:00:00Z");
    QTest::newRow("no leap day in 2100") << 4107542400LL << QByteArray("2100-03-01T00:00:00Z");
    QTest::newRow("end of a year") << 1798761599LL << QByteArray("2026-12-31T23:59:59Z");
    QTest::newRow("past 32 bits") << 4294967296LL << QByteArray("2106-02-07T06:28:16Z");
    QTest::newRow("year 10000") << 253402300800LL << QByteArray("10000-01-01T00:00:00Z");
}

void CrashFormatTest::utcTime()
{
    QFETCH(qlonglong, seconds);
    QFETCH(QByteArray, text);
    char out[crashformat::kTimeMax];
    const QByteArray formatted(out, qsizetype(crashformat::formatUtcTime(out, seconds)));
    QCOMPARE(formatted, text);
    // Before the epoch and from year 10000 on, only the table above is compared.
    if (seconds >= 0 && seconds < 253402300800LL) // QDateTime agrees wherever both can count
        QCOMPARE(formatted,
                 QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toLatin1());
}

void CrashFormatTest::copiesTextWithinItsBuffer()
{
    // The x bytes show which positions copyText leaves untouched.
    char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // A size of 4 allows three characters and the terminator; bytes 4 and 5 keep their x.
    crashformat::copyText(out, 4, "abcdef");
    QCOMPARE(QByteArray(out, 6), QByteArray("abc\0xx", 6));
    // A null source leaves an empty string.
    crashformat::copyText(out, sizeof out, nullptr);
    QCOMPARE(out[0], '\0');
    QCOMPARE(QByteArray(crashformat::signalName(SIGSEGV)), QByteArray("SIGSEGV"));
    // A signal without its own name is written as the generic word signal.
    QCOMPARE(QByteArray(crashformat::signalName(SIGTERM)), QByteArray("signal"));
}

QTEST_GUILESS_MAIN(CrashFormatTest)
#include "CrashFormatTest.moc"
