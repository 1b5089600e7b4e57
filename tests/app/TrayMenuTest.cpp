#include "ShellFixture.h"
#include "config/Preferences.h"
#include "player/MainViewController.h"
#include "tests/support/OutputCapture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// The tray button's menu and tooltip, on the delegate over fakes with the real player screen.
class TrayMenuTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void menuHasItsItemsInOrder();
    void playPauseTogglesLikeThePopoverAndFollowsIt();
    void startAtLoginShowsTheEntryAsTheMenuOpens();
    void startAtLoginThatFailsIsSaidAndStaysTruthful();
    void notifyOnNewTrackReadsAndWritesTheSetting();
    void quitEndsTheApplicationLikeTheSettingsMenu();
    void withoutAutostartThereIsNoStartAtLogin();
    void toolTipSaysWhyWhileReconnecting_data();
    void toolTipSaysWhyWhileReconnecting();
    void toolTipReturnsWhenAudioFlowsOrTheListenerPauses();

  private:
    QMenu* menu() const { return m_shell->item->contextMenu; }
    QAction* item(const QString& text) const;
    void open() { emit menu()->aboutToShow(); }

    std::unique_ptr<ShellFixture> m_shell;
};

QAction* TrayMenuTest::item(const QString& text) const
{
    for (QAction* action : menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void TrayMenuTest::init()
{
    m_shell = std::make_unique<ShellFixture>();
    m_shell->delegate->applicationDidFinishLaunching();
    QVERIFY(menu());
}

void TrayMenuTest::cleanup()
{
    m_shell.reset();
}

void TrayMenuTest::menuHasItsItemsInOrder()
{
    QCOMPARE(
        ShellFixture::shownItems(menu()),
        QStringList({"Pause", "-", "Start at Login", "Notify on New Track", "-", "Quit Palmora"}));
    QVERIFY(item("Start at Login")->isCheckable());
    QVERIFY(item("Notify on New Track")->isCheckable());
    // Registered at launch, beside the crash setting.
    QCOMPARE(m_shell->defaults.registered.value(kNotifyOnNewTrackKey), QVariant(true));
}

void TrayMenuTest::playPauseTogglesLikeThePopoverAndFollowsIt()
{
    MainViewController* controller = m_shell->delegate->contentViewController();
    item("Pause")->trigger();
    QVERIFY(!controller->isPlaying());
    QCOMPARE(m_shell->player.calls.last(), QStringLiteral("pause"));
    QVERIFY(item("Play"));

    // The popover's button goes the same way, and the menu follows.
    controller->outlets().playPauseBtn->click();
    QVERIFY(controller->isPlaying());
    QVERIFY(item("Pause"));
    item("Pause")->trigger();
    item("Play")->trigger();
    QVERIFY(controller->isPlaying());
    QCOMPARE(m_shell->player.calls.last(), QStringLiteral("play"));
}

void TrayMenuTest::startAtLoginShowsTheEntryAsTheMenuOpens()
{
    QAction* startAtLogin = item("Start at Login");
    QVERIFY(!startAtLogin->isChecked());
    m_shell->autostart.enabled = true; // turned on elsewhere
    open();
    QVERIFY(startAtLogin->isChecked());

    startAtLogin->trigger();
    QVERIFY(!m_shell->autostart.enabled);
    QVERIFY(!startAtLogin->isChecked());
    startAtLogin->trigger();
    QVERIFY(m_shell->autostart.enabled);
    QVERIFY(startAtLogin->isChecked());
    QCOMPARE(m_shell->autostart.changes, 2);
}

void TrayMenuTest::startAtLoginThatFailsIsSaidAndStaysTruthful()
{
    m_shell->autostart.failure = QStringLiteral("could not write /x: Permission denied");
    QAction* startAtLogin = item("Start at Login");
    OutputCapture err(STDERR_FILENO);
    startAtLogin->trigger();
    QCOMPARE(err.lines(),
             QStringList{"Palmora: could not turn on Start at Login: could not write /x: "
                         "Permission denied"});
    // Told on screen too, where a listener who clicked looks.
    QCOMPARE(m_shell->notifications.delivered.size(), 1);
    QCOMPARE(m_shell->notifications.delivered.last(),
             qMakePair(QStringLiteral("Start at Login not turned on"),
                       QStringLiteral("could not write /x: Permission denied")));
    QVERIFY(!startAtLogin->isChecked());
}

void TrayMenuTest::notifyOnNewTrackReadsAndWritesTheSetting()
{
    QAction* notify = item("Notify on New Track");
    QVERIFY(notify->isChecked()); // the registered default
    notify->trigger();
    QCOMPARE(m_shell->defaults.user.value(kNotifyOnNewTrackKey), QVariant(false));

    m_shell->defaults.user.insert(kNotifyOnNewTrackKey, true); // changed elsewhere
    open();
    QVERIFY(notify->isChecked());
}

void TrayMenuTest::quitEndsTheApplicationLikeTheSettingsMenu()
{
    item("Quit Palmora")->trigger();
    QCOMPARE(m_shell->terminations, 1);
}

void TrayMenuTest::withoutAutostartThereIsNoStartAtLogin()
{
    m_shell.reset();
    ShellFixture shell;
    AppDelegate::Collaborators collaborators{
        shell.defaults,
        shell.reporter,
        [] { return std::make_unique<FakeStatusItem>(); },
        [&shell]() -> Popover& { return shell.popover; },
        [&shell] { return shell.instantiateController(); },
        [](MediaKeyDelegate*) { return std::unique_ptr<MediaKeyTap>(); }};
    AppDelegate delegate(collaborators);
    delegate.applicationDidFinishLaunching();
    auto& item = static_cast<FakeStatusItem&>(delegate.statusItem());
    QVERIFY(item.contextMenu);
    QStringList texts;
    for (const QAction* action : item.contextMenu->actions())
        texts << action->text();
    QVERIFY(!texts.contains(QStringLiteral("Start at Login")));
    QVERIFY(texts.contains(QStringLiteral("Notify on New Track")));
}

void TrayMenuTest::toolTipSaysWhyWhileReconnecting_data()
{
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<PlaybackFailure::Cause>("cause");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("not found") << Cause::NotFound << "Reconnecting: station not found";
    QTest::newRow("access denied") << Cause::AccessDenied << "Reconnecting: access denied";
    QTest::newRow("no network") << Cause::NoNetwork << "Reconnecting: no network";
    QTest::newRow("no sound output") << Cause::NoSoundOutput << "Reconnecting: no sound output";
    QTest::newRow("not audio") << Cause::NotAudio << "Reconnecting: not an audio stream";
    QTest::newRow("anything else") << Cause::ConnectionLost << "Reconnecting: connection lost";
}

void TrayMenuTest::toolTipSaysWhyWhileReconnecting()
{
    QFETCH(PlaybackFailure::Cause, cause);
    QFETCH(QString, toolTip);
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora"));
    OutputCapture out(STDOUT_FILENO);
    m_shell->player.fail(QStringLiteral("Some GStreamer words"), true, cause);
    QCOMPARE(m_shell->item->toolTip, toolTip);
    // The line on standard output stays the player's own description.
    QCOMPARE(out.lines(), QStringList{"Some GStreamer words"});
}

void TrayMenuTest::toolTipReturnsWhenAudioFlowsOrTheListenerPauses()
{
    OutputCapture out(STDOUT_FILENO);
    m_shell->player.fail(QStringLiteral("Not Found"), false, PlaybackFailure::Cause::NotFound);
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Reconnecting: station not found"));
    item("Pause")->trigger();
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora"));

    item("Play")->trigger();
    m_shell->player.fail(QStringLiteral("connection dropped"));
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Reconnecting: connection lost"));
    m_shell->player.startAudio();
    QCOMPARE(m_shell->item->toolTip, QStringLiteral("Palmora"));
}

QTEST_MAIN(TrayMenuTest)
#include "TrayMenuTest.moc"
