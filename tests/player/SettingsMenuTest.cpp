#include "player/SettingsMenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// The menu's items with and without the update check and the history: a build without one offers
// neither its item nor the separator that would set it apart, and the remaining items keep working.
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
    QTest::addColumn<bool>("history");
    QTest::addColumn<QStringList>("texts");   // "-" for a separator
    QTest::addColumn<QStringList>("actions"); // what each item does when chosen

    QTest::newRow("with the update check")
        << true << false << QStringList{{}, "-", "Check For Updates", "-", "Quit Palmora"}
        << QStringList{{}, {}, "check", {}, "quit"};
    QTest::newRow("without the update check")
        << false << false << QStringList{{}, "-", "Quit Palmora"} << QStringList{{}, {}, "quit"};
    QTest::newRow("with both")
        << true << true
        << QStringList{{}, "-", "Recently Played", "-", "Check For Updates", "-", "Quit Palmora"}
        << QStringList{{}, {}, "recent", {}, "check", {}, "quit"};
}

void SettingsMenuTest::items()
{
    QFETCH(bool, updateCheck);
    QFETCH(bool, history);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, actions);

    QStringList done;
    SettingsActions settings{{}, {}, [&] { done << QStringLiteral("quit"); }};
    if (history)
        settings.showRecentlyPlayed = [&] { done << QStringLiteral("recent"); };
    if (updateCheck)
        settings.checkForUpdates = [&] { done << QStringLiteral("check"); };
    QToolButton button;
    setupSettingsMenu(&button, nullptr, settings);

    QVERIFY(button.menu());
    const QList<QAction*> items = button.menu()->actions();
    QStringList shown;
    for (const QAction* item : items)
        shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(shown, texts);

    QStringList doneByEach;
    for (QAction* item : items) {
        done.clear();
        item->trigger();
        doneByEach << done.join(QLatin1Char(','));
    }
    QCOMPARE(doneByEach, actions);
}

QTEST_MAIN(SettingsMenuTest)
#include "SettingsMenuTest.moc"
