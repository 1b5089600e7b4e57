#include "platform/qt/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

// SIGTERM and SIGINT arrive as a Qt signal on the main thread, and leave the process running.
class TerminationSignalsTest : public QObject
{
    Q_OBJECT

  private slots:
    void signalsArriveOnTheEventLoop_data();
    void signalsArriveOnTheEventLoop();
};

void TerminationSignalsTest::signalsArriveOnTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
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

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
