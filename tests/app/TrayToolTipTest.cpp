#include "app/TrayToolTip.h"

#include "config/Names.h"

#include <QTest>

// What the tooltip says of playback: trouble first, then a wait for more of the stream.
class TrayToolTipTest : public QObject
{
    Q_OBJECT

  private slots:
    void saysWhatKeepsTheSound_data();
    void saysWhatKeepsTheSound();
};

void TrayToolTipTest::saysWhatKeepsTheSound_data()
{
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<bool>("buffering");
    QTest::addColumn<QString>("toolTip");
    const QString name = QString::fromLatin1(kApplicationName);
    QTest::newRow("playing") << QString() << Cause::ConnectionLost << false << name;
    QTest::newRow("buffering") << QString() << Cause::ConnectionLost << true
                               << QStringLiteral("Buffering…");
    QTest::newRow("reconnecting") << QStringLiteral("gone") << Cause::NotFound << false
                                  << QStringLiteral("Reconnecting: station not found");
    // A run that fails while it waits is told as the failure.
    QTest::newRow("reconnecting while buffering")
        << QStringLiteral("gone") << Cause::ConnectionLost << true
        << QStringLiteral("Reconnecting: connection lost");
}

void TrayToolTipTest::saysWhatKeepsTheSound()
{
    QFETCH(QString, trouble);
    QFETCH(PlaybackFailure::Cause, cause);
    QFETCH(bool, buffering);
    QFETCH(QString, toolTip);
    QCOMPARE(trayToolTip(trouble, cause, buffering), toolTip);
}

QTEST_GUILESS_MAIN(TrayToolTipTest)
#include "TrayToolTipTest.moc"
