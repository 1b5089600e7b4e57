/*
 * Exercises the listener tools as the delegate wires them. The ShellFixture gets a hook that
 * builds a real ListenerTools over a FakeHistoryStore, a Volume, dialog lambdas and manual timers,
 * then hands it to the shell. The fake store records what the tools ask of it (requests, recorded
 * tracks, likes, clears), and the tests reply by emitting its signals, so every asynchronous
 * answer is delivered by hand and in a chosen order. Dialog answers come from test fields read by
 * those lambdas, and the clock is fixed at kNow, so recorded times and menu labels are
 * predictable.
 */
#include "FakeHistoryStore.h"
#include "ShellFixture.h"
#include "app/PopoverPages.h"
#include "config/Preferences.h"
#include "history/view/RecentlyPlayedView.h"
#include "player/MainViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The fixed clock for the tools and the entries; with the British locale set in initTestCase,
// entry n shows as 14:32 minus n minutes.
const QDateTime kNow(QDate(2026, 12, 18), QTime(14, 32));

// Entry n was played n minutes before kNow: its first part holds that time in milliseconds
// together with n, and its track is "Artist n", "Song n". Entry 2 therefore shows 14:30, and a
// negative n lies after kNow.
HistoryEntry entry(int n, bool liked = false)
{
    return {{kNow.addSecs(-60 * n).toMSecsSinceEpoch(), n},
            {QStringLiteral("Artist %1").arg(n), QStringLiteral("Song %1").arg(n),
             kNow.addSecs(-60 * n)},
            liked};
}

} // namespace

// The history, likes, Copy Title and the sleep timer as the shell joins them: on the delegate
// over fakes, with the real player screen, popover content and tray menu.
class ListenerToolsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void trayMenuHasTheToolsInTheirPlaces();
    void eachTrackOnAirIsRecordedWhileHistoryIsKept();
    void copyTitleCopiesTheStationsSpelling();
    void recentlyPlayedInTheTrayListsTheLastTenAndCopies();
    void theHeartLikesTheTrackOnAirOnceTheStoreHasIt();
    void recentlyPlayedTakesThePlayersPlaceUntilBackOrClosed();
    void sleepTimerCountsInTheTooltipAndPausesAsTheListener();
    void aPauseOrOffCancelsTheSleepTimer_data();
    void aPauseOrOffCancelsTheSleepTimer();
    void clearHistoryAsksFirst_data();
    void clearHistoryAsksFirst();
    void exportWritesTheLikedTracksOrSaysWhyNot();

  private:
    // The tray's context menu, built by the delegate at launch.
    QMenu* menu() const { return m_shell->item->contextMenu; }
    // Returns the first action whose text matches exactly, or null; tests that trigger the result
    // rely on it existing.
    QAction* item(QMenu* in, const QString& text) const;
    QAction* item(const QString& text) const { return item(menu(), text); }
    // Matched by prefix because a submenu's title can gain a countdown, as in "Sleep Timer (15 min
    // left)".
    QMenu* submenu(const QString& startingWith) const;
    MainViewController& controller() const { return *m_shell->delegate->contentViewController(); }
    void putOnAir(const QString& title, const QString& artist);
    void answer(HistoryList list, const QList<HistoryEntry>& entries);

    std::unique_ptr<FakeHistoryStore> m_store;
    std::unique_ptr<Volume> m_volume;
    std::unique_ptr<ListenerTools> m_tools;
    // Timers the tools create, looked up by name so a test can fire each one.
    ManualTimers m_toolTimers;
    QString m_exportPath;
    std::optional<bool> m_clearAnswer; // none: the dialog was not shown
    // The answer the clear dialog gives to also clearing the likes.
    bool m_clearLikes = false;
    // Set once the clear dialog lambda has run.
    bool m_asked = false;
    // Messages the tools showed the listener, in order.
    QStringList m_told;
    std::unique_ptr<ShellFixture> m_shell;
};

QAction* ListenerToolsTest::item(QMenu* in, const QString& text) const
{
    for (QAction* action : in->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu* ListenerToolsTest::submenu(const QString& startingWith) const
{
    for (QAction* action : menu()->actions()) {
        if (action->menu() && action->text().startsWith(startingWith))
            return action->menu();
    }
    return nullptr;
}

void ListenerToolsTest::putOnAir(const QString& title, const QString& artist)
{
    // Hands the track straight to the player screen, as an answered status poll would, without
    // going through the HTTP fake.
    controller().updateTrack(std::make_shared<const Track>(title, artist));
}

// Answers every request for that list with the same page: each reader takes the answer it awaits.
void ListenerToolsTest::answer(HistoryList list, const QList<HistoryEntry>& entries)
{
    // The requests are copied first, so requests added while answering are not walked in the same
    // loop.
    const auto requests = m_store->requests;
    for (const auto& [number, request] : requests) {
        if (request.list == list)
            emit m_store->pageReady(number, entries, false);
    }
}

void ListenerToolsTest::initTestCase()
{
    // Times as a British desktop shows them: "14:32".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void ListenerToolsTest::init()
{
    m_store = std::make_unique<FakeHistoryStore>();
    m_asked = false;
    m_told.clear();
    // The hook runs while the shell is being built, before launch; the Volume is made from the
    // shell's player and defaults, and the returned tools are what the shell wires into the menu
    // and the screen.
    m_shell = std::make_unique<ShellFixture>(true, true, [this](ShellFixture& shell) {
        m_volume = std::make_unique<Volume>(shell.player, shell.defaults);
        // The dialogs return the path to export to, where empty means cancelled; ask whether to
        // clear, filling likesToo and answering no when m_clearAnswer is unset; and show a
        // message.
        HistoryDialogs dialogs{[this] { return m_exportPath; },
                               [this](bool& likesToo) {
                                   m_asked = true;
                                   likesToo = m_clearLikes;
                                   return m_clearAnswer.value_or(false);
                               },
                               [this](const QString& message) { m_told << message; }};
        m_tools = std::make_unique<ListenerTools>(ListenerTools::Services{
            *m_store, shell.defaults, shell.player, *m_volume, shell.workspace,
            QUrl(QStringLiteral("http://shop.example.test")), dialogs, m_toolTimers.factory(),
            [] { return kNow; }});
        return m_tools.get();
    });
    // Launch builds the tray menu that every test looks for.
    m_shell->delegate->applicationDidFinishLaunching();
    QVERIFY(menu());
}

void ListenerToolsTest::cleanup()
{
    // The shell goes first because it holds a raw pointer to the tools; the tools are built over
    // the volume and the store, which go last.
    m_shell.reset();
    m_tools.reset();
    m_volume.reset();
    m_store.reset();
}

void ListenerToolsTest::trayMenuHasTheToolsInTheirPlaces()
{
    // shownItems lists the visible actions in order, with "-" for a separator; adding, removing or
    // moving any item breaks this.
    QCOMPARE(ShellFixture::shownItems(menu()),
             QStringList({"Pause", "-", "Start at Login", "Notify on New Track", "Keep History",
                          "-", "Copy Title", "Recently Played", "Sleep Timer", "-",
                          "Export Liked Tracks…", "Clear History…", "-", "Quit Palmora"}));
    QVERIFY(item("Keep History")->isCheckable());
    QVERIFY(item("Keep History")->isChecked()); // on by default
    // The default comes from a registered value, not from a user value.
    QCOMPARE(m_shell->defaults.registered.value(kKeepHistoryKey), QVariant(true));
    QVERIFY(!item("Copy Title")->isEnabled()); // nothing on air yet
}

void ListenerToolsTest::eachTrackOnAirIsRecordedWhileHistoryIsKept()
{
    // The same track twice in a row is recorded only once.
    putOnAir(QStringLiteral("Low Tide Lullaby"), QStringLiteral("The Coconut Drifters"));
    putOnAir(QStringLiteral("Low Tide Lullaby"), QStringLiteral("The Coconut Drifters"));
    QCOMPARE(m_store->recordedTracks,
             (QList<PlayedTrack>{{"The Coconut Drifters", "Low Tide Lullaby", kNow}}));

    // Unchecking stores false as the user's value, and the next track is not recorded.
    item("Keep History")->trigger();
    QCOMPARE(m_shell->defaults.user.value(kKeepHistoryKey), QVariant(false));
    putOnAir(QStringLiteral("Flip-Flop Boogie"), QStringLiteral("Sandy & The Sunsets"));
    QCOMPARE(m_store->recordedTracks.size(), 1);

    m_shell->defaults.user.insert(kKeepHistoryKey, true); // changed elsewhere
    // The menu reads the setting again each time it is about to show, so a change made elsewhere
    // reaches the checkbox.
    emit menu()->aboutToShow();
    QVERIFY(item("Keep History")->isChecked());
    putOnAir(QStringLiteral("Hammock Season"), QStringLiteral("Palmtree Parade"));
    QCOMPARE(m_store->recordedTracks.size(), 2);
}

void ListenerToolsTest::copyTitleCopiesTheStationsSpelling()
{
    putOnAir(QStringLiteral("Mañana en la Playa"), QStringLiteral("Café Hibiscus"));
    // The copy joins artist and title with an en dash and keeps the accents as received; the
    // screen upper-cases the title, the copy does not.
    const QString line = QStringLiteral("Café Hibiscus \u2013 Mañana en la Playa");
    QVERIFY(item("Copy Title")->isEnabled());
    item("Copy Title")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), line);

    // The popover's title, upper-cased on screen, has the same item in its context menu.
    QGuiApplication::clipboard()->clear();
    // The title label offers that same copy as its only context action.
    QLabel* title = controller().outlets().trackLabel;
    QVERIFY2(title->text().startsWith(QStringLiteral("MAÑANA")), qPrintable(title->text()));
    QCOMPARE(title->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(title->actions().size(), 1);
    title->actions().first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
}

void ListenerToolsTest::recentlyPlayedInTheTrayListsTheLastTenAndCopies()
{
    QMenu* recent = submenu(QStringLiteral("Recently Played"));
    QVERIFY(recent);
    const auto shown = [recent] {
        QStringList texts;
        for (const QAction* action : recent->actions()) {
            if (action->isVisible())
                texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
        }
        return texts;
    };
    QCOMPARE(shown(), QStringList{"No tracks yet (disabled)"});

    QList<HistoryEntry> twelve;
    for (int n = 0; n < 12; ++n)
        twelve << entry(n);
    // A tab and a doubled ampersand: the menu shows the tab as a space and doubles each ampersand
    // again, so none is read as a shortcut marker.
    twelve[1].track.title = QStringLiteral("Tab\there && there");
    // Twelve entries answer the played list; the submenu shows only the first ten, newest first,
    // each followed by two spaces and its time.
    answer(HistoryList::Played, twelve);
    const QStringList texts = shown();
    QCOMPARE(texts.size(), 10);
    QCOMPARE(texts.first(), QStringLiteral("Artist 0 \u2013 Song 0  (14:32)"));
    QCOMPARE(texts.at(1), QStringLiteral("Artist 1 \u2013 Tab here &&&& there  (14:31)"));
    QCOMPARE(texts.last(), QStringLiteral("Artist 9 \u2013 Song 9  (14:23)"));

    recent->actions().at(3)->trigger(); // past "No tracks yet": the third track
    // The copied line leaves out the time shown in the menu.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Artist 2 \u2013 Song 2"));

    // A new track goes on top; a clear empties the list.
    emit m_store->recorded(entry(-1));
    // Entry -1 lies a minute after kNow, hence 14:33, and goes on top.
    QCOMPARE(shown().first(), QStringLiteral("Artist -1 \u2013 Song -1  (14:33)"));
    // After a clear, an empty page for the played list brings back the disabled placeholder.
    emit m_store->cleared(false);
    answer(HistoryList::Played, {});
    QCOMPARE(shown(), QStringList{"No tracks yet (disabled)"});
}

void ListenerToolsTest::theHeartLikesTheTrackOnAirOnceTheStoreHasIt()
{
    auto* heart = controller().view()->findChild<QAbstractButton*>(QStringLiteral("likeBtn"));
    QVERIFY(heart);
    // With nothing on air the heart stays disabled.
    QVERIFY(!heart->isEnabled());
    answer(HistoryList::Liked, {entry(5, true)});

    putOnAir(QStringLiteral("Song 4"), QStringLiteral("Artist 4"));
    QVERIFY(heart->isEnabled());
    QCOMPARE(heart->accessibleName(), QStringLiteral("Like"));
    // A click asks the store to like the track on air at kNow; the label changes only once the
    // store confirms through likedChanged.
    heart->click();
    const PlayedTrack onAir{QStringLiteral("Artist 4"), QStringLiteral("Song 4"), kNow};
    QCOMPARE(m_store->likes, (QList<std::pair<PlayedTrack, bool>>{{onAir, true}}));
    QCOMPARE(heart->accessibleName(), QStringLiteral("Like")); // not kept yet
    emit m_store->likedChanged(onAir, true);
    QCOMPARE(heart->accessibleName(), QStringLiteral("Unlike"));
    heart->click();
    QCOMPARE(m_store->likes.last(), std::pair(onAir, false));

    // A track liked before shows its heart as it comes on air.
    putOnAir(QStringLiteral("Song 5"), QStringLiteral("Artist 5"));
    // Song 5 by Artist 5 is in the liked list answered above, so its heart shows liked as soon as
    // it is on air; cleared(true) then resets it.
    QCOMPARE(heart->accessibleName(), QStringLiteral("Unlike"));
    emit m_store->cleared(true);
    QCOMPARE(heart->accessibleName(), QStringLiteral("Like"));
}

void ListenerToolsTest::recentlyPlayedTakesThePlayersPlaceUntilBackOrClosed()
{
    // The popover's content is a page container holding both the player view and the recently
    // played view.
    auto* pages = qobject_cast<PopoverPages*>(m_shell->popover.content());
    QVERIFY(pages);
    QWidget* player = controller().view();
    QCOMPARE(player->parentWidget(), pages);
    auto* recentlyPlayed = pages->findChild<RecentlyPlayedView*>();
    QVERIFY(recentlyPlayed);
    QVERIFY(!pages->showsRecentlyPlayed());

    // The list, made at launch, has no current entry while hidden (a screen reader would read it
    // out as focused) and opens on the newest.
    answer(HistoryList::Played, {entry(1)});
    // The recorded entry 0 goes above entry 1, so row 0 is the newest when the page opens.
    emit m_store->recorded(entry(0));
    auto* list = recentlyPlayed->findChild<QListView*>(QStringLiteral("recentlyPlayedList"));
    QVERIFY(list);
    QVERIFY(!list->currentIndex().isValid());

    QMenu* settings = controller().outlets().settingsBtn->menu();
    item(settings, QStringLiteral("Recently Played"))->trigger();
    QVERIFY(pages->showsRecentlyPlayed());
    QVERIFY(player->isHidden());
    QCOMPARE(list->currentIndex().row(), 0);

    // The shop's page of the current track, in the browser, in the popover's place.
    m_shell->popover.showRelativeTo({});
    recentlyPlayed->findChild<QAbstractButton*>(QStringLiteral("shopBtn"))->click();
    // The query is the current row's artist and title, percent-encoded, after the shop URL the
    // services were given.
    QCOMPARE(m_shell->workspace.opened.last(),
             QUrl(QStringLiteral("http://shop.example.test/search?q=Artist%200%20Song%200")));
    QVERIFY(!m_shell->popover.shown);
    QVERIFY(!pages->showsRecentlyPlayed()); // it opens on the player again

    pages->showRecentlyPlayed();
    // back is invoked as a slot, as its button would call it.
    QMetaObject::invokeMethod(recentlyPlayed, &RecentlyPlayedView::back);
    QVERIFY(!pages->showsRecentlyPlayed());
    QVERIFY(!player->isHidden());

    m_shell->popover.showRelativeTo({});
    pages->showRecentlyPlayed();
    // A close from outside returns the container to the player page.
    m_shell->popover.userCloses();
    QVERIFY(!pages->showsRecentlyPlayed());
}

void ListenerToolsTest::sleepTimerCountsInTheTooltipAndPausesAsTheListener()
{
    QMenu* sleep = submenu(QStringLiteral("Sleep Timer"));
    QVERIFY(sleep);
    QStringList choices;
    for (const QAction* action : sleep->actions())
        choices << action->text();
    // Off comes first, then the durations in minutes; Off is checked while no timer runs.
    QCOMPARE(choices, QStringList({"Off", "15 minutes", "30 minutes", "45 minutes", "60 minutes",
                                   "90 minutes"}));
    QVERIFY(item(sleep, "Off")->isChecked());

    item(sleep, "15 minutes")->trigger();
    QVERIFY(item(sleep, "15 minutes")->isChecked());
    QCOMPARE(sleep->title(), QStringLiteral("Sleep Timer (15 min left)"));
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora\nSleep timer: 15 min left"));
    // The sleep timer ticks once a minute: fourteen fires take 15 minutes left down to 1.
    for (int minute = 0; minute < 14; ++minute)
        m_toolTimers.named("sleep timer").fire();
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora\nSleep timer: 1 min left"));

    // In the last minute a separate timer starts the fade, and the fade timer is fired until it
    // stops itself; then the player pauses and the volume goes back to full for the next play.
    m_toolTimers.named("sleep fade start").fire();
    ManualTimer& fade = m_toolTimers.named("sleep fade");
    while (fade.active)
        fade.fire();
    QVERIFY(!controller().isPlaying());
    QCOMPARE(m_shell->player.calls.last(), QStringLiteral("pause"));
    QCOMPARE(m_shell->player.currentVolume, 1.0);
    // Finishing removes the tooltip's countdown line and the submenu's count, and checks Off
    // again.
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora"));
    QCOMPARE(sleep->title(), QStringLiteral("Sleep Timer"));
    QVERIFY(item(sleep, "Off")->isChecked());
}

void ListenerToolsTest::aPauseOrOffCancelsTheSleepTimer_data()
{
    QTest::addColumn<bool>("byPause");
    QTest::newRow("a pause") << true;
    QTest::newRow("Off") << false;
}

void ListenerToolsTest::aPauseOrOffCancelsTheSleepTimer()
{
    QFETCH(bool, byPause);
    QMenu* sleep = submenu(QStringLiteral("Sleep Timer"));
    m_tools->sleepTimer().start(1min); // as --sleep-after 1 does
    QCOMPARE(sleep->title(), QStringLiteral("Sleep Timer (1 min left)"));
    // Started from outside the menu, no choice is checked, not even Off.
    for (QAction* choice : sleep->actions())
        QVERIFY2(!choice->isChecked(), qPrintable(choice->text()));
    // One fade step lowers the volume, so the cancel below must put it back.
    m_toolTimers.named("sleep fade start").fire();
    m_toolTimers.named("sleep fade").fire();
    QVERIFY(m_shell->player.currentVolume < 1.0);

    // Pause stops playback and cancels the timer; Off cancels and keeps playing; either way the
    // volume returns to full.
    if (byPause)
        item("Pause")->trigger();
    else
        item(sleep, "Off")->trigger();
    QVERIFY(!m_tools->sleepTimer().isRunning());
    QCOMPARE(m_shell->player.currentVolume, 1.0);
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora"));
    QCOMPARE(controller().isPlaying(), !byPause);
}

void ListenerToolsTest::clearHistoryAsksFirst_data()
{
    // answer is the dialog's reply, likesToo the likes choice, and clears every clear the store
    // saw with its likes flag; a cancel clears nothing whatever likesToo says.
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<bool>("likesToo");
    QTest::addColumn<QList<bool>>("clears");

    QTest::newRow("cancelled") << std::optional<bool>(false) << true << QList<bool>{};
    QTest::newRow("the history") << std::optional<bool>(true) << false << QList<bool>{false};
    QTest::newRow("the likes too") << std::optional<bool>(true) << true << QList<bool>{true};
}

void ListenerToolsTest::clearHistoryAsksFirst()
{
    QFETCH(std::optional<bool>, answer);
    QFETCH(bool, likesToo);
    QFETCH(QList<bool>, clears);
    m_clearAnswer = answer;
    m_clearLikes = likesToo;
    item("Clear History…")->trigger();
    QVERIFY(m_asked);
    QCOMPARE(m_store->clears, clears);
}

void ListenerToolsTest::exportWritesTheLikedTracksOrSaysWhyNot()
{
    m_exportPath.clear(); // cancelled
    item("Export Liked Tracks…")->trigger();
    // An empty path makes no request; the count taken here is the base for the next export.
    const qsizetype before = m_store->requests.size();

    QTemporaryDir folder;
    m_exportPath = folder.filePath(QStringLiteral("liked.csv"));
    item("Export Liked Tracks…")->trigger();
    QCOMPARE(m_store->requests.size(), before + 1);
    QCOMPARE(m_store->requests.last().second.list, HistoryList::Liked);
    // The export asks for the whole liked list, with no limit.
    QVERIFY(!m_store->requests.last().second.limit);
    // A page for a request number the export never made is ignored, so no file appears yet.
    emit m_store->pageReady(m_store->requests.last().first + 100, {entry(1, true)}, false);
    QVERIFY(!QFile::exists(m_exportPath));
    // Once the export's own request is answered the file exists; split at each newline it gives
    // three pieces, the second being entry 2's line with its time in ISO form.
    m_store->answer({entry(2, true)}, false);
    QFile written(m_exportPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith("Artist 2,Song 2,2026-12-18T14:30:00"));
    QVERIFY(m_told.isEmpty());

    // A folder that does not exist makes the write fail, and the listener is told once.
    m_exportPath = folder.filePath(QStringLiteral("no such folder/liked.csv"));
    item("Export Liked Tracks…")->trigger();
    m_store->answer({entry(2, true)}, false);
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told.first().startsWith(QStringLiteral("The liked tracks could not be saved to ")),
             qPrintable(m_told.first()));
}

QTEST_MAIN(ListenerToolsTest)
#include "ListenerToolsTest.moc"
