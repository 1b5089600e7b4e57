/*
 * Tests compareVersions on a table of pairs, comparing only the sign of the result. Each pair is
 * checked in both orders. The rows cover numeric rather than textual parts, missing parts counting
 * as zero, leading zeros, numbers longer than 64 bits, and pre-release suffixes ranking below
 * their release. They also cover letter case, separators, a leading v, empty or garbage strings,
 * and non-ASCII digits.
 */
#include "platform/update/VersionCompare.h"

#include <QTest>

class VersionCompareTest : public QObject
{
    Q_OBJECT

  private slots:
    void compares_data();
    void compares();
};

void VersionCompareTest::compares_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a before b, 0: same, 1: a after b

    QTest::newRow("equal") << "1.2.3"
                           << "1.2.3" << 0;
    QTest::newRow("numeric, not textual") << "1.10"
                                          << "1.9" << 1;
    QTest::newRow("missing parts are zero") << "1.2"
                                            << "1.2.0" << 0;
    QTest::newRow("many zeros") << "1"
                                << "1.0.0.0" << 0;
    QTest::newRow("a further part") << "1.2"
                                    << "1.2.1" << -1;
    QTest::newRow("major wins") << "2.0"
                                << "1.99.99" << 1;
    QTest::newRow("leading zeros") << "1.02"
                                   << "1.2" << 0;
    // Parts too long for a 64-bit integer still compare by value: ...3 beats ...8 in the last
    // digit only.
    QTest::newRow("numbers past 64 bits") << "1.99999999999999999999999"
                                          << "1.99999999999999999999998" << 1;
    // A 21-digit part beats 99, because numeric size, not the first digit, decides.
    QTest::newRow("longer number is larger") << "1.100000000000000000000"
                                             << "1.99" << 1;
    QTest::newRow("pre-release before its release") << "1.2b1"
                                                    << "1.2" << -1;
    // A pre-release of 1.2 still ranks above every 1.1.x.
    QTest::newRow("pre-release after the previous") << "1.2b1"
                                                    << "1.1.9" << 1;
    QTest::newRow("pre-release before a patch") << "1.2-rc1"
                                                << "1.2.1" << -1;
    // 1.2 counts as 1.2.0, so a suffix on the .0 part still ranks before 1.2.
    QTest::newRow("pre-release of x.0 before x") << "1.2.0beta"
                                                 << "1.2" << -1;
    QTest::newRow("pre-release order") << "1.2alpha"
                                       << "1.2beta" << -1;
    QTest::newRow("pre-release numbers") << "1.2b2"
                                         << "1.2b10" << -1;
    QTest::newRow("letters ignore case") << "1.2RC1"
                                         << "1.2rc1" << 0;
    // Hyphens and dots only split parts, so 1.2-b.1 reads the same as 1.2b1.
    QTest::newRow("separators only separate") << "1.2-b.1"
                                              << "1.2b1" << 0;
    QTest::newRow("leading v") << "v1.3"
                               << "1.2" << 1;
    // The leading v is dropped rather than treated as a pre-release word, which would rank v1.2
    // below 1.2.
    QTest::newRow("leading v is not a word") << "v1.2"
                                             << "1.2" << 0;
    QTest::newRow("empty before anything") << ""
                                           << "0.1" << -1;
    QTest::newRow("empty and zero") << ""
                                    << "0" << 0;
    // A string with no letters or digits compares as empty.
    QTest::newRow("garbage only") << "!!"
                                  << "" << 0;
    // The non-ASCII digit is not read as a number, so this version ranks below 1.3.
    QTest::newRow("non-ASCII digits are not numbers") << "1.\u0663"
                                                      << "1.3" << -1;
}

void VersionCompareTest::compares()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // compareVersions only needs to return a sign, so the result is folded to -1, 0 or 1 before
    // comparing.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(compareVersions(a, b)), order);
    QCOMPARE(sign(compareVersions(b, a)), -order);
}

QTEST_GUILESS_MAIN(VersionCompareTest)
#include "VersionCompareTest.moc"
