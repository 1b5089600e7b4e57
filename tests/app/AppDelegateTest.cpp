/*
 * Drives the app delegate through a ShellFixture built from fakes. Each test makes a fresh shell,
 * usually calls applicationDidFinishLaunching, then acts through the fake status item, popover,
 * media tap, session events or manual timers and checks what reached them. The fixture's log
 * records launch steps in order, and the popover records every anchor it was shown at and every
 * close. shell.now is a clock the tests move by hand, so the timing between clicks is judged
 * without waiting. The automatic show and the no-tray notice are manual timers that the tests fire
 * themselves.
 */
#include "ShellFixture.h"
#include "app/PalmoraPopover.h"
#include "player/MainViewController.h"
#include "tests/support/OutputCapture.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

using namespace std::chrono_literals;

// Each private slot is a test that QTest runs in declaration order; every one builds its own
// ShellFixture, so nothing carries over from one test to the next.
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
    void clickOpensAtTheIconAndTheNextClickCloses();
    void clickThatClosedThePopoverDoesNotReopenIt();
    void theHostOpeningTheMenuClosesThePopover();
    void middleClickPlaysOrPauses();
    void showPalmoraIsOfferedWhereAClickMayOpenTheMenu();
    // A slot ending in _data supplies rows to the slot of the same name, which QTest then runs
    // once per row.
    void automaticShow_data();
    void automaticShow();
    void withoutButtonNothingShowsButAShownPopoverStillCloses();
    void buttonThatComesLaterGetsTheIconAndTheAutomaticShowOnce();
    void raiseShowsAtTheIconOrByThePanel_data();
    void raiseShowsAtTheIconOrByThePanel();
    void noTrayIsReportedOnceOnStandardError_data();
    void noTrayIsReportedOnceOnStandardError();
};

namespace {

// The anchor the delegate should hand the popover: the point the host reported, empty unless
// given, and the fake item's rectangle; tests compare whole anchor lists against these.
PopoverAnchor atIcon(const FakeStatusItem& item, const QPoint& hostPoint = {})
{
    return {hostPoint, item.geometry};
}

} // namespace

// Building the shell alone must already create the status item, but it must set no image and log
// no step; the icon waits for launch.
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

    // Comparing the whole list checks both which launch steps ran and their order, so adding,
    // dropping or reordering a step fails here.
    const QStringList expected{
        QStringLiteral("register NSApplicationCrashOnExceptions=true"),
        QStringLiteral("start crash reporter"),
        QStringLiteral("set icon"),
        QStringLiteral("instantiate the player screen"),
        QStringLiteral("set popover content"),
        QStringLiteral("start tap"),
    };
    QCOMPARE(shell.log, expected);
    QCOMPARE(shell.reporter.starts, 1);
    QVERIFY(!shell.item->image.isNull());
    // The view loaded when it became the content: the stream starts at launch, not at the show.
    QVERIFY(shell.delegate->contentViewController()->isViewLoaded());
    // value(1) is the second player call; if fewer calls were made it returns an empty string, so
    // the comparison fails cleanly instead of reading past the end.
    QCOMPARE(shell.player.calls.value(1), QStringLiteral("play"));
    // Launch starts playback but leaves the popover hidden; the first show comes from the
    // automatic show timer.
    QVERIFY(!shell.popover.shown);
}

void AppDelegateTest::mediaTapDelegateIsTheControllerThePopoverShows()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();

    MainViewController* controller = shell.delegate->contentViewController();
    QVERIFY(controller);
    // The popover's content is the controller's view, which must be both a QWidget and the popover
    // view class, and that same controller is the tap's delegate, so media keys and the visible
    // screen act on one object.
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

    // A press delivered through the fake tap pauses the player screen and the tap's playing flag
    // follows; the reverse path, the screen's own playPause, must reach the tap as well.
    shell.tap->press(0x00100A00);
    QVERIFY(!controller->isPlaying());
    QVERIFY(!shell.tap->playing);
    controller->playPause();
    QVERIFY(shell.tap->playing);

    // completeNext answers the next pending status request; the title is split at " - " into the
    // artist "Sandy & Co" and the title "Dune", and both must reach the tap.
    QVERIFY(shell.http.completeNext(
        QJsonValue(QJsonObject{{"current_track", QJsonObject{{"title", "Sandy & Co - Dune"}}}})));
    QCOMPARE(shell.tap->title, QStringLiteral("Dune"));
    QCOMPARE(shell.tap->artist, QStringLiteral("Sandy & Co"));
}

void AppDelegateTest::sessionEventsReachThePlayerScreen()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    // Player calls are cleared here so that only the effects of the session events below are
    // compared.
    const QString stream = Config::compiledIn().streamURL.toString();
    shell.player.calls.clear();
    const qsizetype asked = shell.http.urls.size();

    // Sleep only pauses; wake replaces the player's item with the stream and plays it again rather
    // than resuming. Waking and the network's return each send one status poll, which the count of
    // requested URLs shows.
    shell.sessionEvents.sleep();
    QCOMPARE(shell.player.calls, QStringList{"pause"});
    shell.sessionEvents.wake();
    QCOMPARE(shell.player.calls, QStringList({"pause", "replace " + stream, "play"}));
    shell.sessionEvents.bringNetworkBack();
    QCOMPARE(shell.http.urls.size(), asked + 2); // one poll on waking, one on the network's return
    shell.player.calls.clear();
    // After a playback failure, the sound output coming back must restart the stream the same way
    // and leave the screen playing.
    shell.player.fail(QStringLiteral("No sound output could be opened."));
    shell.sessionEvents.bringSoundOutputBack();
    QCOMPARE(shell.player.calls, QStringList({"replace " + stream, "play"}));
    QVERIFY(shell.delegate->contentViewController()->isPlaying());
}

void AppDelegateTest::terminationStopsTheTapOnce()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    // Launch starts the tap once; termination must stop it exactly once and start nothing.
    QCOMPARE(shell.tap->stops, 0);
    shell.delegate->applicationWillTerminate();
    QCOMPARE(shell.tap->starts, 1);
    QCOMPARE(shell.tap->stops, 1);
}

void AppDelegateTest::terminationWithoutTapDoesNothing()
{
    // The second argument leaves the shell without a media tap, as the null mediaTap() confirms;
    // termination must then add nothing to the log.
    ShellFixture shell(true, false);
    shell.delegate->applicationDidFinishLaunching();
    QVERIFY(!shell.delegate->mediaTap());
    const QStringList before = shell.log;
    shell.delegate->applicationWillTerminate();
    QCOMPARE(shell.log, before);
}

void AppDelegateTest::clickOpensAtTheIconAndTheNextClickCloses()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();

    // The host's point and the icon's rectangle go to the popover, which places itself.
    shell.item->click(QPoint(1154, 16));
    QVERIFY(shell.popover.shown);
    // Exactly one show, at the anchor built from that point and the item's geometry.
    QCOMPARE(shell.popover.anchors, QList<PopoverAnchor>{atIcon(*shell.item, QPoint(1154, 16))});

    // A second click on the open popover closes it and counts one close.
    shell.item->click();
    QVERIFY(!shell.popover.shown);
    QCOMPARE(shell.popover.closes, 1);

    // The icon's own close is not a close from elsewhere: a quick next click opens again.
    shell.now += 50ms;
    // Only 50 ms after the close, yet it opens; the window that swallows a click after an outside
    // close does not apply to a close by the icon itself.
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

    // Five hundred milliseconds after the close a click counts as a new one again, so a second
    // anchor is recorded; the swallowing window ends somewhere between 100 and 500 ms.
    shell.now += 400ms;
    shell.item->click();
    QVERIFY(shell.popover.shown);
    QCOMPARE(shell.popover.anchors.size(), 2);
}

void AppDelegateTest::theHostOpeningTheMenuClosesThePopover()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    shell.item->click();
    QVERIFY(shell.popover.shown);
    // The host opening its menu on the item closes a shown popover and counts one close.
    shell.item->openMenu();
    QVERIFY(!shell.popover.shown);
    QCOMPARE(shell.popover.closes, 1);
    // Opened again with the popover closed, it closes nothing.
    shell.item->openMenu();
    QCOMPARE(shell.popover.closes, 1);
}

void AppDelegateTest::middleClickPlaysOrPauses()
{
    ShellFixture shell;
    shell.delegate->applicationDidFinishLaunching();
    MainViewController* controller = shell.delegate->contentViewController();
    QVERIFY(controller->isPlaying());

    // Middle clicks toggle playback through the controller and never show the popover, so no
    // anchor is recorded.
    shell.item->middleClick();
    QVERIFY(!controller->isPlaying());
    shell.item->middleClick();
    QVERIFY(controller->isPlaying());
    QVERIFY(shell.popover.anchors.isEmpty());
}

void AppDelegateTest::showPalmoraIsOfferedWhereAClickMayOpenTheMenu()
{
    ShellFixture shell;
    // mayOpenMenu tells the fake that its host might open the context menu on a plain click; the
    // delegate then puts a visible show item first and makes it the default.
    shell.item->mayOpenMenu = true;
    shell.delegate->applicationDidFinishLaunching();
    QAction* show = shell.item->contextMenu->actions().first();
    QCOMPARE(show->text(), QStringLiteral("Show Palmora"));
    QCOMPARE(shell.item->contextMenu->defaultAction(), show);
    QVERIFY(show->isVisible());

    // It shows the popover at the icon, and shows it again rather than toggling.
    show->trigger();
    show->trigger();
    QCOMPARE(shell.popover.anchors,
             (QList<PopoverAnchor>{atIcon(*shell.item), atIcon(*shell.item)}));
    QVERIFY(shell.popover.shown);

    // The host turns out to activate on a click: the item and its separator go.
    shell.item->learnClickOpensMenu(false);
    QVERIFY(!show->isVisible());
    // actions().at(1) is the separator after the show item, which hides together with it.
    QVERIFY(!shell.item->contextMenu->actions().at(1)->isVisible());
}

void AppDelegateTest::automaticShow_data()
{
    QTest::addColumn<bool>("hasButton");
    // Clicks on the icon within the first second.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("expectedShows");

    // No click: the timer's show is the only one. One click opens the popover and the timer shows
    // it again, a second anchor. Two clicks open and close it and the timer opens it again, still
    // two anchors. Without a button nothing shows.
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
    // The single-shot, one-second timer is started at launch only when the item has a button.
    QCOMPARE(shell.automaticShow().isActive(), hasButton);
    if (hasButton) {
        QCOMPARE(shell.automaticShow().interval, 1000ms);
        QVERIFY(!shell.automaticShow().repeating);
    }
    for (int i = 0; i < clicks; ++i)
        shell.item->click();
    // Clicks before the timer add at most one anchor: the first click shows, a second only closes.
    QCOMPARE(shell.popover.anchors.size(), hasButton && clicks ? 1 : 0);

    // The second passes; a timer that was never started does nothing.
    shell.automaticShow().fire();
    shell.automaticShow().fire();
    QCOMPARE(shell.popover.anchors.size(), expectedShows);
    QCOMPARE(shell.popover.shown, expectedShows > 0);
    if (expectedShows > 0)
        QCOMPARE(shell.popover.anchors.last(), atIcon(*shell.item));
    // Without a button the icon is never set.
    if (!hasButton)
        QCOMPARE(shell.item->imageSets, 0);
}

void AppDelegateTest::withoutButtonNothingShowsButAShownPopoverStillCloses()
{
    ShellFixture shell(false);
    shell.delegate->applicationDidFinishLaunching();
    // Toggling without a button shows nothing, but a shown popover still closes; here it is made
    // shown by setting the fake's flag directly.
    shell.delegate->togglePopover();
    QVERIFY(shell.popover.anchors.isEmpty());

    shell.popover.shown = true;
    shell.delegate->togglePopover();
    QVERIFY(!shell.popover.shown);
}

void AppDelegateTest::buttonThatComesLaterGetsTheIconAndTheAutomaticShowOnce()
{
    ShellFixture shell(false);
    shell.delegate->applicationDidFinishLaunching();
    QVERIFY(!shell.automaticShow().isActive());
    QCOMPARE(shell.item->imageSets, 0);

    // The tray host starts: the icon now, the automatic show one delay after it.
    shell.item->appear();
    QCOMPARE(shell.item->imageSets, 1);
    QVERIFY(shell.popover.anchors.isEmpty());
    QVERIFY(shell.automaticShow().isActive());
    shell.automaticShow().fire();
    QCOMPARE(shell.popover.anchors.size(), 1);

    // A host that restarts says so again: no second icon set-up, no second automatic show.
    shell.popover.userCloses();
    shell.item->appear();
    QVERIFY(!shell.automaticShow().isActive());
    // starts counts every start over the test, so the repeated appear neither restarted the timer
    // nor set the icon again.
    QCOMPARE(shell.automaticShow().starts, 1);
    QCOMPARE(shell.item->imageSets, 1);

    // The click reaches the toggle once, as for a button that was there from the start.
    shell.now += 1s;
    shell.item->click();
    QCOMPARE(shell.popover.anchors.size(), 2);
}

void AppDelegateTest::raiseShowsAtTheIconOrByThePanel_data()
{
    QTest::addColumn<bool>("hasButton");
    QTest::newRow("icon") << true;
    QTest::newRow("no icon") << false;
}

void AppDelegateTest::raiseShowsAtTheIconOrByThePanel()
{
    QFETCH(bool, hasButton);
    ShellFixture shell(hasButton);
    shell.delegate->applicationDidFinishLaunching();
    // raisePopover always shows, never toggles; with a button it anchors at the icon with no host
    // point, without one it passes an empty anchor.
    shell.delegate->raisePopover();
    QVERIFY(shell.popover.shown);
    // Without an icon the popover has nothing to go by but the desktop's panels.
    const PopoverAnchor expected = hasButton ? atIcon(*shell.item) : PopoverAnchor{};
    QCOMPARE(shell.popover.anchors, QList<PopoverAnchor>{expected});
}

void AppDelegateTest::noTrayIsReportedOnceOnStandardError_data()
{
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<bool>("appears");
    QTest::addColumn<int>("lines");
    // No tray ever gives one line; a tray at launch gives none; a tray that appears before the
    // ten-second notice fires gives none. The notice fires twice below but must print at most
    // once.
    QTest::newRow("no tray") << false << false << 1;
    QTest::newRow("a tray at launch") << true << false << 0;
    QTest::newRow("a tray before the notice") << false << true << 0;
}

void AppDelegateTest::noTrayIsReportedOnceOnStandardError()
{
    QFETCH(bool, hasButton);
    QFETCH(bool, appears);
    QFETCH(int, lines);
    // OutputCapture collects what is written to standard error while it lives, so lines() includes
    // the delegate's report.
    OutputCapture err(STDERR_FILENO);
    ShellFixture shell(hasButton);
    shell.delegate->applicationDidFinishLaunching();
    QCOMPARE(shell.noTrayNotice().interval, 10s);
    if (appears)
        shell.item->appear();
    shell.noTrayNotice().fire();
    shell.noTrayNotice().fire();
    // Qt's own warnings may share the stream.
    QCOMPARE(err.lines().filter(QStringLiteral("desktop's media controls")).size(), lines);
}

// QTEST_MAIN creates the application object the widgets need, then runs every slot.
QTEST_MAIN(AppDelegateTest)
#include "AppDelegateTest.moc"
