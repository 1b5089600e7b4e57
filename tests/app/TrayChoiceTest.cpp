#include "app/TrayItem.h"

#include <QTest>

// Which kind of icon the tray item makes, from what is known of the desktop's trays.
class TrayChoiceTest : public QObject
{
    Q_OBJECT

  private slots:
    void choice_data();
    void choice();
};

void TrayChoiceTest::choice_data()
{
    QTest::addColumn<TrayKind>("current");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("statusNotifierHost");
    QTest::addColumn<bool>("xembedTray");
    QTest::addColumn<TrayKind>("chosen");
    using K = TrayKind;

    QTest::newRow("nothing known yet") << K::None << false << false << false << K::None;
    QTest::newRow("XEmbed tray, watcher not yet asked: wait")
        << K::None << false << false << true << K::None;
    QTest::newRow("XEmbed tray and no watcher") << K::None << true << false << true << K::XEmbed;
    QTest::newRow("a host of StatusNotifierItems")
        << K::None << true << true << false << K::StatusNotifier;
    QTest::newRow("both kinds (Xfce, Plasma): ours")
        << K::None << true << true << true << K::StatusNotifier;
    QTest::newRow("a host that starts after the XEmbed icon takes it over")
        << K::XEmbed << true << true << true << K::StatusNotifier;
    QTest::newRow("a watcher that goes: the item waits for the next")
        << K::StatusNotifier << true << false << true << K::StatusNotifier;
    QTest::newRow("no tray at all") << K::None << true << false << false << K::None;
}

void TrayChoiceTest::choice()
{
    QFETCH(TrayKind, current);
    QFETCH(bool, answered);
    QFETCH(bool, statusNotifierHost);
    QFETCH(bool, xembedTray);
    QFETCH(TrayKind, chosen);
    QCOMPARE(chooseTray(current, {answered, statusNotifierHost, xembedTray}), chosen);
}

QTEST_GUILESS_MAIN(TrayChoiceTest)
#include "TrayChoiceTest.moc"
