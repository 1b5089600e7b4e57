/*
 * Checks VolumeEchoes, which is told each volume the player sets and then asked, for each volume
 * heard back in turn, whether it is one of those settings. Rows list what was sent, what was heard
 * in order, and the expected answers.
 */
#include "platform/gst/VolumeEchoes.h"

#include <QTest>

// Which volumes heard from the sound server are the player's own settings coming back.
class VolumeEchoesTest : public QObject
{
    Q_OBJECT

  private slots:
    void tellsEchoesFromChanges_data();
    void tellsEchoesFromChanges();
};

void VolumeEchoesTest::tellsEchoesFromChanges_data()
{
    QTest::addColumn<QList<double>>("sent");
    QTest::addColumn<QList<double>>("heard");
    QTest::addColumn<QList<bool>>("echoes");
    // 0.5001 still counts as an echo of 0.5, so a small difference is tolerated.
    QTest::newRow("one setting back")
        << QList<double>{0.5} << QList<double>{0.5001} << QList<bool>{true};
    QTest::newRow("a mixer's change")
        << QList<double>{0.5} << QList<double>{0.3} << QList<bool>{false};
    // A quick turn of the wheel: the first setting comes back after the second was made.
    QTest::newRow("settings back late, in order")
        << QList<double>{0.5, 0.55, 0.6} << QList<double>{0.5, 0.55, 0.6}
        << QList<bool>{true, true, true};
    QTest::newRow("one setting never back")
        << QList<double>{0.5, 0.55} << QList<double>{0.55} << QList<bool>{true};
    // Once a newer setting has come back, an older one heard after it is a change.
    QTest::newRow("an older setting after a newer one is a change")
        << QList<double>{0.5, 0.55} << QList<double>{0.55, 0.5} << QList<bool>{true, false};
    // The latest setting still matches after it came back once.
    QTest::newRow("the last setting heard again, as a new stream opens")
        << QList<double>{0.4} << QList<double>{0.4, 0.4} << QList<bool>{true, true};
    // A heard change clears the pending settings, so 0.5 no longer matches after 0.3.
    QTest::newRow("after a mixer's change, settings before it are forgotten")
        << QList<double>{0.5} << QList<double>{0.3, 0.5} << QList<bool>{false, false};
}

void VolumeEchoesTest::tellsEchoesFromChanges()
{
    QFETCH(QList<double>, sent);
    QFETCH(QList<double>, heard);
    QFETCH(QList<bool>, echoes);
    VolumeEchoes filter;
    for (double volume : sent)
        filter.sent(volume);
    QList<bool> told;
    for (double volume : heard)
        told << filter.isEcho(volume);
    QCOMPARE(told, echoes);
}

QTEST_GUILESS_MAIN(VolumeEchoesTest)
#include "VolumeEchoesTest.moc"
