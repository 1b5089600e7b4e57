#include "ShellFixture.h"
#include "app/PalmoraPopover.h"
#include "player/MainViewController.h"
#include "tests/support/OutputCapture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class AppDelegateTest : public QObject
{
    Q_OBJECT

  private slots:
    void statusItemExistsWithoutIconBeforeLaunch();
    void launchStepsRunInOrder();
    void mediaTapDelegateIsTheControllerThePopoverShows();
    void mediaControlsFollowThePlayerScreen();
    void sessionEventsReachThePlayerScreen();
    void terminationStopsTheTapOnce();
    void terminationWithoutTapDoesNothing();
    void clickOpensUnderTheIconAndClickClosesWithTheButtonAsSender();
    void clickThatClosedThePopoverDoesNotReopenIt();
    void automaticShow_data();
    void automaticShow();
    void withoutButtonNothingShowsButAShownPopoverStillCloses();
    void buttonThatComesLaterGetsTheIconAndTheAutomaticShowOnce();
    void raiseShowsUnderTheIconOrAtTheTopRight_data();
    void raiseShowsUnderTheIconOrAtTheTopRight();
    void noTrayIsReportedOnceOnStandardError_data();
    void noTrayIsReportedOnceOnStandardError();
    void showAndCloseActions();
};

void AppDelegateTest::statusItemExistsWithoutIconBeforeLaunch()
{
    ShellFixture shell;
    QVERIFY(shell.item);
    QCOMPARE(&shell.delegate->statusItem(), shell.item);
    QCOMPARE(shell.item->imageSets, 0);
    QVERIFY(shell.log.isEmpty());
}

void AppDelegateTest::launchStepsRunInOrder()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();

    const QStringList expected{
        QStringLiteral("register NSApplicationCrashOnExceptions=true"),
        QStringLiteral("start crash reporter"),
        QStringLiteral("set icon"),
        QStringLiteral("instantiate Main/mainView"),
        QStringLiteral("set popover content"),
        QStringLiteral("start tap"),
    };
    QCOMPARE(shell.log, expected);
    QCOMPARE(shell.reporter.starts, 1);
    QVERIFY(!shell.item->image.isNull());
    // The view loaded when it became the content: the stream starts at launch, not at the show.
    QVERIFY(shell.delegate->contentViewController()->isViewLoaded());
    QCOMPARE(shell.player.calls.value(1), QStringLiteral("play"));
    QVERIFY(!shell.popover.shown);
}

void AppDelegateTest::mediaTapDelegateIsTheControllerThePopoverShows()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();

    MainViewController* controller = shell.delegate->contentViewController();
    QVERIFY(controller);
    QCOMPARE(shell.popover.content(), controller->view());
    QVERIFY(qobject_cast<QWidget*>(shell.popover.content()));
    QVERIFY(dynamic_cast<PalmoraPopover*>(shell.popover.content()));
    QCOMPARE(shell.delegate->mediaTap(), shell.tap);
    QCOMPARE(shell.tap->delegate, static_cast<MediaKeyDelegate*>(controller));
}

void AppDelegateTest::mediaControlsFollowThePlayerScreen()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    MainViewController* controller = shell.delegate->contentViewController();
    QVERIFY(shell.tap->playing);

    shell.tap->press(0x00100A00);
    QVERIFY(!controller->isPlaying());
    QVERIFY(!shell.tap->playing);
    controller->playPause(nullptr);
    QVERIFY(shell.tap->playing);

    QVERIFY(shell.http.completeNext(
        QJsonValue(QJsonObject{{"current_track", QJsonObject{{"title", "Sandy & Co - Dune"}}}})));
    QCOMPARE(shell.tap->title, QStringLiteral("Dune"));
    QCOMPARE(shell.tap->artist, QStringLiteral("Sandy & Co"));
}

void AppDelegateTest::sessionEventsReachThePlayerScreen()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    const QString stream = Config::compiledIn().streamURL.toString();
    shell.player.calls.clear();
    const qsizetype asked = shell.http.urls.size();

    shell.sessionEvents.sleep();
    QCOMPARE(shell.player.calls, QStringList{"pause"});
    shell.sessionEvents.wake();
    QCOMPARE(shell.player.calls, QStringList({"pause", "replace " + stream, "play"}));
    shell.sessionEvents.bringNetworkBack();
    QCOMPARE(shell.http.urls.size(), asked + 2); // one poll on waking, one on the network's return
    QVERIFY(shell.delegate->contentViewController()->isPlaying());
}

void AppDelegateTest::terminationStopsTheTapOnce()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    QCOMPARE(shell.tap->stops, 0);
    shell.delegate->applicationWillTerminate();
    QCOMPARE(shell.tap->starts, 1);
    QCOMPARE(shell.tap->stops, 1);
}

void AppDelegateTest::terminationWithoutTapDoesNothing()
{
    ShellFixture shell(true, false);
    shell.delegate->applicationDidFinishLaunching();
    QVERIFY(!shell.delegate->mediaTap());
    const QStringList before = shell.log;
    shell.delegate->applicationWillTerminate();
    QCOMPARE(shell.log, before);
}

void AppDelegateTest::clickOpensUnderTheIconAndClickClosesWithTheButtonAsSender()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();

    shell.item->click();
    QVERIFY(shell.popover.shown);
    QCOMPARE(shell.popover.anchors, QList<QRect>{shell.item->geometry});

    shell.item->click();
    QVERIFY(!shell.popover.shown);
    QCOMPARE(shell.popover.closeSenders, QList<QObject*>{shell.item});

    // The icon's own close is not a close from elsewhere: a quick next click opens again.
    shell.now += 50ms;
    shell.item->click();
    QVERIFY(shell.popover.shown);
}

void AppDelegateTest::clickThatClosedThePopoverDoesNotReopenIt()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    shell.item->click();
    QVERIFY(shell.popover.shown);

    // A tray host that reports the click only after the popup closed on it.
    shell.popover.userCloses();
    shell.now += 100ms;
    shell.item->click();
    QVERIFY(!shell.popover.shown);
    QCOMPARE(shell.popover.anchors.size(), 1);

    shell.now += 400ms;
    shell.item->click();
    QVERIFY(shell.popover.shown);
    QCOMPARE(shell.popover.anchors.size(), 2);
}

void AppDelegateTest::automaticShow_data()
{
    QTest::addColumn<bool>("hasButton");
    // Clicks on the icon within the first second.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("expectedShows");

    QTest::newRow("no click: shows once") << true << 0 << 1;
    QTest::newRow("opened: shows the shown popover again") << true << 1 << 2;
    QTest::newRow("opened and closed: opens again") << true << 2 << 2;
    QTest::newRow("no button: nothing at all") << false << 0 << 0;
}

void AppDelegateTest::automaticShow()
{
    QFETCH(bool, hasButton);
    QFETCH(int, clicks);
    QFETCH(int, expectedShows);

    ShellFixture shell(hasButton);
    shell.delegate->applicationDidFinishLaunching();
    for (int i = 0; i < clicks; ++i)
        shell.item->click();
    QCOMPARE(shell.popover.anchors.size(), hasButton && clicks ? 1 : 0);

    // Well past the delay, and long enough to see that it runs only once.
    QTest::qWait(static_cast<int>(ShellFixture::kAutomaticShow.count()) * 4);
    QCOMPARE(shell.popover.anchors.size(), expectedShows);
    QCOMPARE(shell.popover.shown, expectedShows > 0);
    if (!hasButton)
        QCOMPARE(shell.item->imageSets, 0);
}

void AppDelegateTest::withoutButtonNothingShowsButAShownPopoverStillCloses()
{
    ShellFixture shell(false);
    shell.delegate->applicationDidFinishLaunching();
    shell.delegate->showPopover(nullptr);
    shell.delegate->togglePopover(nullptr);
    QVERIFY(shell.popover.anchors.isEmpty());

    shell.popover.shown = true;
    shell.delegate->togglePopover(shell.item);
    QVERIFY(!shell.popover.shown);
}

void AppDelegateTest::buttonThatComesLaterGetsTheIconAndTheAutomaticShowOnce()
{
    ShellFixture shell(false);
    shell.delegate->applicationDidFinishLaunching();
    QTest::qWait(static_cast<int>(ShellFixture::kAutomaticShow.count()) * 2);
    QCOMPARE(shell.item->imageSets, 0);
    QVERIFY(shell.popover.anchors.isEmpty());

    // The tray host starts: the icon now, the automatic show one delay after it.
    QElapsedTimer sinceAppearance;
    sinceAppearance.start();
    shell.item->appear();
    QCOMPARE(shell.item->imageSets, 1);
    QVERIFY(shell.popover.anchors.isEmpty());
    QTRY_COMPARE(shell.popover.anchors.size(), 1);
    QVERIFY(sinceAppearance.elapsed() >= ShellFixture::kAutomaticShow.count() - 5);

    // A host that restarts says so again: no second icon set-up, no second automatic show.
    shell.popover.userCloses();
    shell.item->appear();
    QTest::qWait(static_cast<int>(ShellFixture::kAutomaticShow.count()) * 3);
    QCOMPARE(shell.item->imageSets, 1);
    QCOMPARE(shell.popover.anchors.size(), 1);

    // The click reaches the toggle once, as for a button that was there from the start.
    shell.now += 1s;
    shell.item->click();
    QCOMPARE(shell.popover.anchors.size(), 2);
}

void AppDelegateTest::raiseShowsUnderTheIconOrAtTheTopRight_data()
{
    QTest::addColumn<bool>("hasButton");
    QTest::newRow("icon") << true;
    QTest::newRow("no icon") << false;
}

void AppDelegateTest::raiseShowsUnderTheIconOrAtTheTopRight()
{
    QFETCH(bool, hasButton);
    ShellFixture shell(hasButton);
    shell.delegate->applicationDidFinishLaunching();
    shell.delegate->raisePopover();
    QVERIFY(shell.popover.shown);
    QCOMPARE(shell.popover.anchors.size(), 1);
    const QRect anchor = shell.popover.anchors.first();
    if (hasButton) {
        QCOMPARE(anchor, shell.item->geometry);
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(!anchor.isEmpty());
    QCOMPARE(anchor.topRight(), screen.topRight());
}

void AppDelegateTest::noTrayIsReportedOnceOnStandardError_data()
{
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<bool>("appears");
    QTest::addColumn<int>("lines");
    QTest::newRow("no tray") << false << false << 1;
    QTest::newRow("a tray at launch") << true << false << 0;
    QTest::newRow("a tray before the notice") << false << true << 0;
}

void AppDelegateTest::noTrayIsReportedOnceOnStandardError()
{
    QFETCH(bool, hasButton);
    QFETCH(bool, appears);
    QFETCH(int, lines);
    OutputCapture err(STDERR_FILENO);
    ShellFixture shell(hasButton);
    shell.delegate->setNoTrayNoticeDelay(50ms);
    shell.delegate->applicationDidFinishLaunching();
    if (appears)
        shell.item->appear();
    QTest::qWait(300);
    // Qt's own warnings may share the stream.
    QCOMPARE(err.lines().filter(QStringLiteral("desktop's media controls")).size(), lines);
}

void AppDelegateTest::showAndCloseActions()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    QObject someone;

    shell.delegate->showPopover(&someone);
    shell.delegate->showPopover(nullptr);
    QCOMPARE(shell.popover.anchors, (QList<QRect>{shell.item->geometry, shell.item->geometry}));

    shell.delegate->closePopover(&someone);
    QCOMPARE(shell.popover.closeSenders, QList<QObject*>{&someone});
}

QTEST_MAIN(AppDelegateTest)
#include "AppDelegateTest.moc"
