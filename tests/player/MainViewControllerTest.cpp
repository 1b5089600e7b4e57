/*
 * Tests MainViewController through the shared Screen harness. Building it sends no request and
 * makes no player call. Loading the view once shows the grey loading banner, dims the logo,
 * requests the status, replaces and plays the stream, and starts a three-second poll. The settings
 * menu's items reach the updater and quit. pollsEveryThreeSeconds and the two banner tests wait in
 * real time with qWait and QTRY rather than firing timers by hand.
 */
#include "PlayerScreen.h"

// The player screen's start-up, its loading banner and its settings menu.
class MainViewControllerTest : public QObject
{
    Q_OBJECT

  private slots:
    void constructionStartsNothing();
    void startUpSequence();
    void pollsEveryThreeSeconds();
    void bannerStopsOnceWhenHiddenBeforeStart();
    void bannerFinishesItsCycleWhenHiddenMidway();
    void settingsCommands();
};

void MainViewControllerTest::constructionStartsNothing()
{
    Screen s;
    // isPlaying is already true before the player has received any call.
    QVERIFY(s.c().isPlaying());
    QVERIFY(!s.c().isViewLoaded());
    QCOMPARE(s.c().messages(),
             QStringList({"<< LOADING SUNVIBE.EXE >>", "<< WARMING PALM BOOSTERS >>",
                          "<< LOADING MOJITO.EXE >>"}));
    QVERIFY(s.http.urls.isEmpty());
    QVERIFY(s.player.calls.isEmpty());
    QVERIFY(!s.c().pollTimer().isActive());
    QVERIFY(!s.c().song());
    QVERIFY(!s.c().track());
}

void MainViewControllerTest::startUpSequence()
{
    Screen s;
    QWidget* view = s.c().view();
    QCOMPARE(view, s.view.get());
    // A second view() returns the same widget, so the Screen's view factory runs only once.
    QCOMPARE(s.c().view(), view); // loaded once

    QVERIFY(s.c().trackLabel()->isHidden());
    QVERIFY(s.c().artistLabel()->isHidden());
    // The banner asked randomBelow for an index below 3, the message count; the fake answers bound
    // - 1 = 2, which picks the third message.
    QCOMPARE(s.bounds, QList<quint32>{3});
    QCOMPARE(s.c().loadingLabel()->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QCOMPARE(s.c().loadingLabel()->palette().color(QPalette::WindowText).rgba(),
             QColor::fromRgbF(0.7, 0.7, 0.7).rgba());
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(s.c().palmoraLogo()->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.4);

    QCOMPARE(s.http.urls, QList<QUrl>{kStatus});
    // The player must get replace before play, in that order.
    QCOMPARE(s.player.calls, QStringList({"replace " + kStream.toString(), "play"}));
    QCOMPARE(s.c().song()->url(), kStream);
    QVERIFY(s.c().isPlaying());
    QVERIFY(s.c().pollTimer().isActive());
    // The poll timer's interval is 3000 ms here; pollsEveryThreeSeconds checks the same spacing
    // against real time.
    QCOMPARE(s.c().pollTimer().interval(), 3000);
    QVERIFY(s.c().settingsBtn()->menu());
}

void MainViewControllerTest::pollsEveryThreeSeconds()
{
    Screen s;
    s.c().view();
    // At 2.7 s only the first, unanswered request exists; QTRY then allows up to 1 s more, so the
    // second request must come between 2.7 s and 3.7 s.
    QTest::qWait(2700);
    QCOMPARE(s.http.urls.size(), 1); // the first request is unanswered; no tick yet
    QTRY_COMPARE_WITH_TIMEOUT(s.http.urls.size(), 2, 1000);
    QCOMPARE(s.http.urls.last(), kStatus);
}

void MainViewControllerTest::bannerStopsOnceWhenHiddenBeforeStart()
{
    Screen s;
    StdoutCapture out;
    s.c().view(); // loads and starts the banner
    QLabel* loading = s.c().loadingLabel();
    loading->setHidden(true);
    s.c().setupLoadingLabel(); // a banner set up on a hidden label stops at once
    QCOMPARE(loading->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QVERIFY(s.c().trackLabel()->isHidden());
    QTest::qWait(200);
    // Two lines are expected: one from the banner started by view() and one from this second
    // setup, with each banner stopping once.
    QCOMPARE(out.lines(), QStringList({"Animation stopped", "Animation stopped"}));
}

void MainViewControllerTest::bannerFinishesItsCycleWhenHiddenMidway()
{
    Screen s;
    // A 200 ms fade keeps the whole cycle within the waits below; 50 ms in, the first fade-out is
    // under way.
    s.c().setFadeDuration(200);
    StdoutCapture out;
    s.c().view();
    QLabel* loading = s.c().loadingLabel();
    const QString message = loading->text();
    QTest::qWait(50); // into the first fade-out
    // A status answer hides the loading label while its fade is still running.
    s.answer(QStringLiteral("Artist - Song"));
    QVERIFY(loading->isHidden());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(loading->graphicsEffect());
    QVERIFY(effect);
    QTRY_COMPARE_WITH_TIMEOUT(effect->opacity(), 1.0, 1000);
    // The extra wait checks that the banner does not start again after its cycle ends, so
    // "Animation stopped" is printed only once.
    QTest::qWait(300);
    QCOMPARE(out.lines(), QStringList{"Animation stopped"});
    QCOMPARE(loading->text(), message);
    QCOMPARE(effect->opacity(), 1.0);
}

void MainViewControllerTest::settingsCommands()
{
    Screen s;
    s.c().view();
    const QList<QAction*> items = s.c().settingsBtn()->menu()->actions();
    QCOMPARE(items.size(), 5);
    // The menu reads: item, separator, item, separator, item; the first item has no text.
    QVERIFY(items.at(1)->isSeparator() && items.at(3)->isSeparator());
    QVERIFY(items.at(0)->text().isEmpty());

    items.at(2)->trigger();
    // The updater receives the triggered action itself as the sender.
    QCOMPARE(s.updater.senders, QList<QObject*>{items.at(2)});
    QCOMPARE(items.at(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    items.at(4)->trigger();
    QCOMPARE(s.terminations, 1);
}

QTEST_MAIN(MainViewControllerTest)
#include "MainViewControllerTest.moc"
