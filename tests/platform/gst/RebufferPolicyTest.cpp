/*
 * Table-driven checks of rebuffer::targetAt, which maps a count of starvations to a buffer target,
 * and rebuffer::playsOn, which decides from the percent buffered and the time waited whether a run
 * plays on. Each _data slot lists rows that its test slot fetches and compares.
 */
#include "platform/gst/RebufferPolicy.h"

#include <QTest>

using namespace std::chrono_literals;

// How large a buffer each starvation asks for, and when a run waiting for it plays on.
class RebufferPolicyTest : public QObject
{
    Q_OBJECT

  private slots:
    void targetGrowsToItsCap_data();
    void targetGrowsToItsCap();
    void playsOn_data();
    void playsOn();
};

void RebufferPolicyTest::targetGrowsToItsCap_data()
{
    QTest::addColumn<int>("starvation");
    QTest::addColumn<int>("targetMs");
    // The target doubles from 2000 ms with each starvation and holds at 8000 ms from the third on;
    // a count of zero gets the same target as the first.
    QTest::newRow("first") << 1 << 2000;
    QTest::newRow("second") << 2 << 4000;
    QTest::newRow("third") << 3 << 8000;
    QTest::newRow("fourth stays at the cap") << 4 << 8000;
    QTest::newRow("hundredth") << 100 << 8000;
    QTest::newRow("none counted yet") << 0 << 2000;
}

void RebufferPolicyTest::targetGrowsToItsCap()
{
    QFETCH(int, starvation);
    QFETCH(int, targetMs);
    QCOMPARE(rebuffer::targetAt(starvation).count(), targetMs);
}

void RebufferPolicyTest::playsOn_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("waitedMs");
    QTest::addColumn<bool>("playsOn");
    QTest::newRow("target in at once") << 100 << 0 << true;
    QTest::newRow("half in, early") << 50 << 3000 << false;
    // Together these rows put the longest wait between 5999 and 6000 ms: reaching it plays on with
    // some data in, but never with none, even after 20000 ms.
    QTest::newRow("some in, waited long enough") << 10 << 6000 << true;
    QTest::newRow("nothing in, waited long") << 0 << 20000 << false;
    QTest::newRow("almost in, just short of the longest wait") << 99 << 5999 << false;
}

void RebufferPolicyTest::playsOn()
{
    QFETCH(int, percent);
    QFETCH(int, waitedMs);
    QFETCH(bool, playsOn);
    QCOMPARE(rebuffer::playsOn(percent, std::chrono::milliseconds(waitedMs)), playsOn);
}

QTEST_GUILESS_MAIN(RebufferPolicyTest)
#include "RebufferPolicyTest.moc"
