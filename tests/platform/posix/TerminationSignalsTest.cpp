#include "platform/posix/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

// SIGTERM, SIGINT and SIGHUP arrive as a Qt signal on the main thread, and leave the process
// running; one sent while they are held back waits for the handler.
class TerminationSignalsTest : public QObject
{
    Q_OBJECT

  private slots:
    void signalsArriveOnTheEventLoop_data();
    void signalsArriveOnTheEventLoop();
    void aSignalHeldBackArrivesOnceTheHandlerIsIn();
};

void TerminationSignalsTest::signalsArriveOnTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TerminationSignalsTest::signalsArriveOnTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals termination;
    QSignalSpy received(&termination, &TerminationSignals::received);
    QCOMPARE(std::raise(signalNumber), 0);
    // Not inside the handler: only once the event loop runs.
    QCOMPARE(received.size(), 0);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toInt(), signalNumber);
}

void TerminationSignalsTest::aSignalHeldBackArrivesOnceTheHandlerIsIn()
{
    blockTerminationSignals();
    // With neither a handler nor the block, this would end the test.
    QCOMPARE(std::raise(SIGHUP), 0);
    TerminationSignals termination;
    QSignalSpy received(&termination, &TerminationSignals::received);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toInt(), SIGHUP);
}

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
