#include "player/SettingsMenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// The menu's items with and without the update check: a build without it offers neither the item
// nor the separator that would set it apart, and the remaining items keep working.
class SettingsMenuTest : public QObject
{
    Q_OBJECT

  private slots:
    void items_data();
    void items();
};

void SettingsMenuTest::items_data()
{
    QTest::addColumn<bool>("updateCheck");
    QTest::addColumn<QStringList>("texts"); // "-" for a separator

    QTest::newRow("with the update check")
        << true << QStringList{{}, "-", "Check For Updates", "-", "Quit Palmora"};
    QTest::newRow("without the update check") << false << QStringList{{}, "-", "Quit Palmora"};
}

void SettingsMenuTest::items()
{
    QFETCH(bool, updateCheck);
    QFETCH(QStringList, texts);

    QList<QObject*> checks;
    QList<QObject*> quits;
    SettingsActions actions{{}, [&](QObject* sender) { quits << sender; }};
    if (updateCheck)
        actions.checkForUpdates = [&](QObject* sender) { checks << sender; };
    QToolButton button;
    setupSettingsMenu(&button, nullptr, actions);

    QVERIFY(button.menu());
    const QList<QAction*> items = button.menu()->actions();
    QStringList shown;
    for (const QAction* item : items)
        shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(shown, texts);

    for (QAction* item : items)
        item->trigger();
    QCOMPARE(checks, updateCheck ? QList<QObject*>{items[2]} : QList<QObject*>{});
    QCOMPARE(quits, QList<QObject*>{items.last()});
}

QTEST_MAIN(SettingsMenuTest)
#include "SettingsMenuTest.moc"
