/*
 * Drives the player screen's MainViewController, built from its real layout by ShellFixture,
 * through its life. Construction does nothing, the first view() call loads the layout and runs
 * start-up, and the settings menu, buttons and track labels then act on the fixture's fakes. Each
 * test gets a new fixture and controller from init. The assertions read the fakes' logs, such as
 * http.urls, player.calls and workspace.opened.
 */
#include "ShellFixture.h"
#include "app/PalmoraPopover.h"
#include "player/MainViewController.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The player screen as its real layout builds it, over fakes.
class PlayerScreenTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void constructionStartsNothing();
    void outletsComeFromTheLayout();
    void startUpRunsInItsOrder();
    void settingsMenuHasItsItems();
    void settingsMenuActions();
    void buttonsSendTheirActions();
    void longTextsKeepTheScreensSize_data();
    void longTextsKeepTheScreensSize();

  private:
    std::unique_ptr<ShellFixture> m_shell;
    std::unique_ptr<MainViewController> m_controller;
};

void PlayerScreenTest::init()
{
    m_shell = std::make_unique<ShellFixture>();
    m_controller = m_shell->instantiateController();
}

void PlayerScreenTest::cleanup()
{
    // The controller is dropped before the fixture, since it was made over the fixture's defaults
    // and popover.
    m_controller.reset();
    m_shell.reset();
}

void PlayerScreenTest::constructionStartsNothing()
{
    // Construction only sets state: isPlaying is already true although no view, request, player
    // call, track or running timer exists yet.
    QVERIFY(m_controller->isPlaying());
    QVERIFY(!m_controller->isViewLoaded());
    QVERIFY(m_shell->http.urls.isEmpty());
    QVERIFY(m_shell->player.calls.isEmpty());
    QVERIFY(!m_controller->track());
    for (const ManualTimer* timer : m_shell->timers.made)
        QVERIFY(!timer->isActive());
}

void PlayerScreenTest::outletsComeFromTheLayout()
{
    // view() loads the layout on its first call; the second call must hand back the same widget
    // rather than build another.
    QWidget* view = m_controller->view();
    QVERIFY(dynamic_cast<PalmoraPopover*>(view));
    QCOMPARE(m_controller->view(), view); // loaded once

    const QList<QPair<QObject*, QString>> outlets{
        {m_controller->outlets().trackLabel, QStringLiteral("trackLabel")},
        {m_controller->outlets().artistLabel, QStringLiteral("artistLabel")},
        {m_controller->outlets().playPauseBtn, QStringLiteral("playPauseBtn")},
        {m_controller->outlets().palmoraLogo, QStringLiteral("palmoraLogo")},
        {m_controller->outlets().settingsBtn, QStringLiteral("settingsBtn")},
        {m_controller->outlets().loadingLabel, QStringLiteral("loadingLabel")},
    };
    for (const auto& [outlet, name] : outlets) {
        QVERIFY2(outlet, qPrintable(name));
        QCOMPARE(outlet->objectName(), name);
        // The object name and the ancestry together show that the outlet is the layout's own
        // widget of that name inside this view.
        QVERIFY(view->isAncestorOf(qobject_cast<QWidget*>(outlet)));
    }
    QCOMPARE(m_controller->outlets().trackLabel->textFormat(), Qt::PlainText);
    QCOMPARE(m_controller->outlets().settingsBtn->popupMode(), QToolButton::InstantPopup);
    QVERIFY(!m_controller->outlets().palmoraLogo->pixmap().isNull());
    // Every control can be found by name from outside.
    for (auto* button : view->findChildren<QAbstractButton*>())
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));

    // The view is its controller's, and goes with it.
    const QPointer<QWidget> held(view);
    m_controller.reset();
    // QPointer nulls itself when its widget is deleted, so this shows that destroying the
    // controller deletes the view too.
    QVERIFY(!held);
}

void PlayerScreenTest::startUpRunsInItsOrder()
{
    m_controller->view();

    QVERIFY(m_controller->outlets().trackLabel->isHidden());
    QVERIFY(m_controller->outlets().artistLabel->isHidden());
    QVERIFY(!m_controller->outlets().loadingLabel->isHidden());
    QVERIFY(LoadingBanner::messages().contains(m_controller->outlets().loadingLabel->text()));
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(
        m_controller->outlets().palmoraLogo->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.4);
    QVERIFY(m_shell->timers.named("poll").isActive());
    // The status request goes out before the stream starts.
    QCOMPARE(m_shell->http.urls, QList<QUrl>{Config::compiledIn().statusURL});
    // Comparing whole lists also shows that nothing else went out: exactly one status request, and
    // the stream is replaced before play is called.
    QCOMPARE(
        m_shell->player.calls,
        (QStringList{QStringLiteral("replace %1").arg(Config::compiledIn().streamURL.toString()),
                     QStringLiteral("play")}));
}

void PlayerScreenTest::settingsMenuHasItsItems()
{
    m_controller->view();
    QMenu* menu = m_controller->outlets().settingsBtn->menu();
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    // Seven entries: an untitled icon item, then three titled items each preceded by a separator,
    // at indexes 0, 2, 4 and 6.
    QCOMPARE(items.size(), 7);

    QCOMPARE(items[0]->text(), QString());
    QVERIFY(!items[0]->isSeparator());
    // value(0) gives an empty QSize when the icon has no sizes, so a missing icon fails the
    // comparison rather than reading past the list.
    QCOMPARE(items[0]->icon().availableSizes().value(0), QSize(15, 17));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QStringLiteral("Recently Played"));
    QCOMPARE(items[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(items[3]->isSeparator());
    QCOMPARE(items[4]->text(), QStringLiteral("Check For Updates"));
    QVERIFY(items[4]->shortcut().isEmpty());
    QVERIFY(items[5]->isSeparator());
    QCOMPARE(items[6]->text(), QStringLiteral("Quit Palmora"));
    QCOMPARE(items[6]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void PlayerScreenTest::settingsMenuActions()
{
    m_controller->view();
    const QList<QAction*> items = m_controller->outlets().settingsBtn->menu()->actions();
    QSignalSpy recent(m_controller.get(), &MainViewController::recentlyPlayedRequested);

    items[2]->trigger();
    QCOMPARE(recent.size(), 1);
    items[4]->trigger();
    QCOMPARE(m_shell->updater.checks, 1);
    // Terminations still at zero after two other items shows that only Quit ends the application.
    QCOMPARE(m_shell->terminations, 0);

    items[6]->trigger();
    QCOMPARE(m_shell->terminations, 1);
}

void PlayerScreenTest::buttonsSendTheirActions()
{
    m_controller->view();
    auto* view = m_controller->view();
    // Marked shown so that the store button's closing of the popover can be seen.
    m_shell->popover.shown = true;

    // Drops start-up's replace and play calls, leaving only what the click sends.
    m_shell->player.calls.clear();
    m_controller->outlets().playPauseBtn->click();
    QCOMPARE(m_shell->player.calls, QStringList{QStringLiteral("pause")});
    // The player started in the playing state, so one click pauses it and flips isPlaying.
    QVERIFY(!m_controller->isPlaying());

    view->findChild<QAbstractButton*>(QStringLiteral("storeBtn"))->click();
    QCOMPARE(m_shell->workspace.opened, QList<QUrl>{Config::compiledIn().storeURL});
    QVERIFY(!m_shell->popover.shown);

    // Without a track there is nothing to share yet.
    view->findChild<QAbstractButton*>(QStringLiteral("shareBtn"))->click();
    // Still one opened URL, the store's: the share click opened nothing.
    QCOMPARE(m_shell->workspace.opened.size(), 1);
}

void PlayerScreenTest::longTextsKeepTheScreensSize_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("600 characters") << 600;
    QTest::newRow("2,000 characters") << 2000;
    QTest::newRow("100 KB") << 100 * 1000;
}

void PlayerScreenTest::longTextsKeepTheScreensSize()
{
    QFETCH(int, length);
    QWidget* view = m_controller->view();
    view->show();
    const auto answer = [this](const QString& artist, const QString& title) {
        m_controller->updateTrack(std::make_shared<const Track>(title, artist));
        // Processing events lets any queued relayout or label update land before sizes are read.
        QCoreApplication::processEvents();
    };
    answer(QStringLiteral("Artist"), QStringLiteral("Song"));
    const QSize usual = view->sizeHint();
    QLabel* title = m_controller->outlets().trackLabel;
    // Titles are shown upper-cased, and a title that fits gets no tooltip.
    QCOMPARE(title->text(), QStringLiteral("SONG"));
    QVERIFY(title->toolTip().isEmpty());

    // Words and one endless word, so both ways of wrapping are cut.
    QString longTitle = QStringLiteral("Palm ").repeated(length / 10) + QString(length / 2, 'x');
    // Each length is a multiple of 10, so the title comes out exactly that long. For 600: 60
    // copies of the five-character "Palm " make 300 characters, then 300 x's follow. The artist is
    // 85 copies of "Artist ", 595 characters.
    answer(QStringLiteral("Artist ").repeated(length / 7), longTitle);
    QVERIFY(view->sizeHint().width() <= view->maximumWidth());
    // The screen may grow by at most three title lines over its height with short texts, and never
    // past its maximum width.
    QVERIFY2(view->sizeHint().height() <= usual.height() + 3 * title->fontMetrics().lineSpacing(),
             qPrintable(QString::number(view->sizeHint().height())));
    QVERIFY(title->text().endsWith(QChar(0x2026)));
    // The cut label ends in an ellipsis while the tooltip carries the whole upper-cased title.
    QCOMPARE(title->toolTip(), longTitle.toUpper());
    QVERIFY(!m_controller->outlets().artistLabel->toolTip().isEmpty());
}

QTEST_MAIN(PlayerScreenTest)
#include "PlayerScreenTest.moc"
