#include "player/MainViewController.h"

#include "FakeAudioPlayer.h"
#include "FakeHttpClient.h"
#include "FakeNotificationCenter.h"
#include "FakePopover.h"
#include "FakeUpdater.h"
#include "FakeWorkspace.h"

#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QVBoxLayout>
#include <unistd.h>

namespace {

const QUrl kStream(QStringLiteral("http://127.0.0.1:1/palmorafm1/listen"));
const QUrl kStatus(QStringLiteral("http://127.0.0.1:1/stations/palmorafm1/status"));
const QUrl kStore(QStringLiteral("http://shop.example"));
const QString kShareText = QStringLiteral(
    "Now%20Playing%3A%20Rock%20%26%20Roll%20-%20A%2BB%20on%20%40palmora%20%F0%9F%8C%B4");

HttpResult statusWith(const QString& statusTitle)
{
    return QJsonValue(QJsonObject{{"current_track", QJsonObject{{"title", statusTitle}}}});
}

// Captures what the process writes to standard output while it lives.
class StdoutCapture
{
  public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_file.open();
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QStringList lines()
    {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

  private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The player screen with fake services and a plain view holding the six outlets.
struct Screen
{
    FakeAudioPlayer player;
    FakeHttpClient http;
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    FakeUpdater updater;
    FakePopover popover;
    int terminations = 0;
    QList<quint32> bounds;
    std::unique_ptr<QWidget> view;
    std::unique_ptr<MainViewController> controller;

    Screen()
    {
        Config config;
        config.streamURL = kStream;
        config.statusURL = kStatus;
        config.siteURL = QStringLiteral("http://palmora.fm");
        config.storeURL = kStore;
        config.shareHost = QStringLiteral("share.example");
        PlayerServices services{player,
                                http,
                                notifications,
                                workspace,
                                updater,
                                popover,
                                config,
                                [this] { ++terminations; },
                                [this](quint32 bound) {
                                    bounds << bound;
                                    return bound - 1;
                                }};
        controller = std::make_unique<MainViewController>(services, [this](MainViewController& c) {
            view = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(view.get());
            MainViewController::Outlets outlets{new QLabel, new QLabel,      new QToolButton,
                                                new QLabel, new QToolButton, new QLabel};
            for (QWidget* w : std::initializer_list<QWidget*>{
                     outlets.trackLabel, outlets.artistLabel, outlets.playPauseBtn,
                     outlets.palmoraLogo, outlets.settingsBtn, outlets.loadingLabel})
                layout->addWidget(w);
            c.setOutlets(outlets);
            return view.get();
        });
        controller->setFadeDuration(20);
    }

    MainViewController& c() { return *controller; }
    void answer(const QString& statusTitle) { QVERIFY(http.completeNext(statusWith(statusTitle))); }
    void pollAndAnswer(const QString& statusTitle)
    {
        controller->getTrack();
        while (http.completeNext(statusWith(statusTitle))) {
        }
    }
};

} // namespace

class MainViewControllerTest : public QObject
{
    Q_OBJECT

  private slots:
    void constructionStartsNothing();
    void startUpSequence();
    void pollsEveryThreeSeconds();

    void togglePausesThenResumesAtTheLivePoint();
    void mediaKeys_data();
    void mediaKeys();
    void errorRightAfterPlayIsOneLine();
    void droppedStreamComesBackWhilePlaying();

    void newTracks_data();
    void newTracks();
    void failuresChangeNothing();
    void labelsAreUpperCasedAndPlain();

    void shareRoutes_data();
    void shareRoutes();
    void shareDoesNothingWithoutATrack();
    void shareAbandonsALinkThatCannotBeFormed();
    void storeOpensTheShopAndCloses();

    void bannerStopsOnceWhenHiddenBeforeStart();
    void bannerFinishesItsCycleWhenHiddenMidway();
    void settingsCommands();
};

void MainViewControllerTest::constructionStartsNothing()
{
    Screen s;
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
    QCOMPARE(s.c().view(), view); // loaded once

    QVERIFY(s.c().trackLabel()->isHidden());
    QVERIFY(s.c().artistLabel()->isHidden());
    QCOMPARE(s.bounds, QList<quint32>{3});
    QCOMPARE(s.c().loadingLabel()->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QCOMPARE(s.c().loadingLabel()->palette().color(QPalette::WindowText).rgba(),
             QColor::fromRgbF(0.7, 0.7, 0.7).rgba());
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(s.c().palmoraLogo()->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.4);

    QCOMPARE(s.http.urls, QList<QUrl>{kStatus});
    QCOMPARE(s.player.calls, QStringList({"replace " + kStream.toString(), "play"}));
    QCOMPARE(s.c().song()->url(), kStream);
    QVERIFY(s.c().isPlaying());
    QVERIFY(s.c().pollTimer().isActive());
    QCOMPARE(s.c().pollTimer().interval(), 3000);
    QVERIFY(s.c().settingsBtn()->menu());
}

void MainViewControllerTest::pollsEveryThreeSeconds()
{
    Screen s;
    s.c().view();
    QTest::qWait(2700);
    QCOMPARE(s.http.urls.size(), 1); // the first request is unanswered; no tick yet
    QTRY_COMPARE_WITH_TIMEOUT(s.http.urls.size(), 2, 1000);
    QCOMPARE(s.http.urls.last(), kStatus);
}

void MainViewControllerTest::togglePausesThenResumesAtTheLivePoint()
{
    Screen s;
    s.c().view();
    QSignalSpy playing(&s.c(), &MainViewController::playingChanged);
    const auto first = s.c().song();
    s.player.calls.clear();

    s.c().playPause(nullptr);
    QVERIFY(!s.c().isPlaying());
    QCOMPARE(s.player.calls, QStringList{"pause"});
    QCOMPARE(s.c().song(), first); // the paused item stays
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().playImage().cacheKey());

    s.c().playPause(nullptr);
    QVERIFY(s.c().isPlaying());
    QCOMPARE(s.player.calls, QStringList({"pause", "replace " + kStream.toString(), "play"}));
    QVERIFY(s.c().song() != first);
    QCOMPARE(s.c().song()->url(), kStream);
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().pauseImage().cacheKey());

    s.c().updateBtn();
    QCOMPARE(s.c().playPauseBtn()->icon().cacheKey(), s.c().pauseImage().cacheKey());
    QCOMPARE(playing.size(), 2);
    QCOMPARE(playing.at(0).at(0).toBool(), false);
    QCOMPARE(playing.at(1).at(0).toBool(), true);
}

void MainViewControllerTest::mediaKeys_data()
{
    QTest::addColumn<QList<qint32>>("events");
    QTest::addColumn<bool>("playingAfter");
    QTest::addColumn<int>("toggles");

    QTest::newRow("press: down then up") << QList<qint32>{0x00100A00, 0x00100B00} << false << 1;
    QTest::newRow("held: repeated downs")
        << QList<qint32>{0x00100A00, 0x00100A01, 0x00100A01} << false << 3;
    QTest::newRow("two presses") << QList<qint32>{0x00100A00, 0x00100B00, 0x00100A00, 0x00100B00}
                                 << true << 2;
    QTest::newRow("other key") << QList<qint32>{0x00110A00, 0x00130A00} << true << 0;
}

void MainViewControllerTest::mediaKeys()
{
    QFETCH(QList<qint32>, events);
    QFETCH(bool, playingAfter);
    QFETCH(int, toggles);

    Screen s;
    s.c().view();
    QSignalSpy playing(&s.c(), &MainViewController::playingChanged);
    for (qint32 data1 : events)
        s.c().mediaKeyTap(nullptr, MediaKeyEvent{data1});
    QCOMPARE(s.c().isPlaying(), playingAfter);
    QCOMPARE(playing.size(), toggles);
}

void MainViewControllerTest::errorRightAfterPlayIsOneLine()
{
    Screen s;
    s.player.nextError = QStringLiteral("no element handles this address");
    StdoutCapture out;
    s.c().view();
    s.player.nextError.reset();
    s.c().playPause(nullptr);
    s.c().playPause(nullptr);
    QCOMPARE(out.lines(), QStringList{"no element handles this address"});
    QVERIFY(s.c().isPlaying());
}

void MainViewControllerTest::droppedStreamComesBackWhilePlaying()
{
    Screen s;
    s.c().view();
    s.player.calls.clear();

    s.player.fail(QStringLiteral("connection dropped"));
    QTRY_COMPARE_WITH_TIMEOUT(s.player.calls,
                              QStringList({"replace " + kStream.toString(), "play"}), 2000);
    QVERIFY(s.c().isPlaying());

    // Paused: a failure of the paused item is no reason to restart.
    s.c().playPause(nullptr);
    s.player.calls.clear();
    s.player.fail(QStringLiteral("connection dropped"));
    QTest::qWait(1300);
    QVERIFY(s.player.calls.isEmpty());
    QVERIFY(!s.c().isPlaying());
}

void MainViewControllerTest::newTracks_data()
{
    // Each step: a status title answered, whether the popover is shown and whether the listener
    // has paused at that moment. Expected: the notifications delivered and the stored artist.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<bool>>("popoverShown");
    QTest::addColumn<QList<bool>>("paused");
    QTest::addColumn<QStringList>("notified");
    QTest::addColumn<QString>("storedArtist");

    QTest::newRow("first record, popover closed")
        << QStringList{"A - Song"} << QList<bool>{false} << QList<bool>{false}
        << QStringList{"Song/A"} << "A";
    QTest::newRow("first record, popover shown, then closed")
        << QStringList{"A - Song", "A - Song"} << QList<bool>{true, false}
        << QList<bool>{false, false} << QStringList{} << "A";
    QTest::newRow("same title twice")
        << QStringList{"A - Song", "A - Song"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Song/A"} << "A";
    QTest::newRow("same title, another artist")
        << QStringList{"A - Song", "B - Song"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Song/A"} << "A";
    QTest::newRow("new title while paused, then resumed")
        << QStringList{"A - One", "A - Two", "A - Two", "A - Three"}
        << QList<bool>{false, false, false, false} << QList<bool>{false, true, false, false}
        << QStringList{"One/A", "Three/A"} << "A";
    QTest::newRow("new title while shown")
        << QStringList{"A - One", "B - Two", "B - Two"} << QList<bool>{false, true, false}
        << QList<bool>{false, false, false} << QStringList{"One/A"} << "B";
    QTest::newRow("precomposed then decomposed")
        << QStringList{"A - Caf\u00E9", "A - Cafe\u0301"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Caf\u00E9/A"} << "A";
    QTest::newRow("no separator: whole text both ways")
        << QStringList{"Station Jingle"} << QList<bool>{false} << QList<bool>{false}
        << QStringList{"Station Jingle/Station Jingle"} << "Station Jingle";
    QTest::newRow("as received, not upper-cased")
        << QStringList{"Los Palmeros - Caf\u00E9 del Mar"} << QList<bool>{false}
        << QList<bool>{false} << QStringList{"Caf\u00E9 del Mar/Los Palmeros"} << "Los Palmeros";
}

void MainViewControllerTest::newTracks()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, popoverShown);
    QFETCH(QList<bool>, paused);
    QFETCH(QStringList, notified);
    QFETCH(QString, storedArtist);

    Screen s;
    s.c().view();
    s.http.pending.clear();
    for (int i = 0; i < titles.size(); ++i) {
        s.popover.shown = popoverShown.at(i);
        if (paused.at(i) == s.c().isPlaying())
            s.c().playPause(nullptr);
        s.pollAndAnswer(titles.at(i));
    }
    QStringList delivered;
    for (const auto& [title, subtitle] : s.notifications.delivered)
        delivered << title + "/" + subtitle;
    QCOMPARE(delivered, notified);
    QCOMPARE(s.c().track()->artist(), std::optional<QString>(storedArtist));
}

void MainViewControllerTest::failuresChangeNothing()
{
    Screen s;
    s.c().view();
    const HttpResult failures[] = {HttpFailure{QStringLiteral("refused")}, QJsonValue(QJsonArray()),
                                   QJsonValue(QJsonObject{{"current_track", 3}})};
    for (const HttpResult& failure : failures) {
        s.c().getTrack();
        while (s.http.completeNext(failure)) {
        }
    }
    QVERIFY(s.c().trackLabel()->isHidden());
    QVERIFY(!s.c().loadingLabel()->isHidden());
    QVERIFY(!s.c().track());

    s.pollAndAnswer(QStringLiteral("Artist - Song"));
    for (const HttpResult& failure : failures) {
        s.c().getTrack();
        while (s.http.completeNext(failure)) {
        }
    }
    QCOMPARE(s.c().trackLabel()->text(), QStringLiteral("SONG"));
    QCOMPARE(s.c().artistLabel()->text(), QStringLiteral("ARTIST"));
    QVERIFY(!s.c().trackLabel()->isHidden());
    QCOMPARE(s.notifications.delivered.size(), 1);
}

void MainViewControllerTest::labelsAreUpperCasedAndPlain()
{
    Screen s;
    s.c().view();
    s.answer(QStringLiteral("Die Stra\u00DFe - <b>Caf\u00E9</b> del Mar"));
    QCOMPARE(s.c().trackLabel()->text(), QStringLiteral("<B>CAF\u00C9</B> DEL MAR"));
    QCOMPARE(s.c().artistLabel()->text(), QStringLiteral("DIE STRASSE"));
    QCOMPARE(s.c().trackLabel()->textFormat(), Qt::PlainText);
    QVERIFY(!s.c().artistLabel()->isHidden());
    QVERIFY(s.c().loadingLabel()->isHidden());
}

void MainViewControllerTest::shareRoutes_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("lookups");

    const QString site = QStringLiteral("http%3A%2F%2Fpalmora.fm");
    QTest::newRow("both apps") << QStringList{"Tweetbot", "Twitter"}
                               << "tweetbot:///post?text=" + kShareText + "%20" + site
                               << QStringList{"Tweetbot"};
    QTest::newRow("twitter app") << QStringList{"Twitter"}
                                 << "twitter:///post?message=" + kShareText + "%20" + site
                                 << QStringList{"Tweetbot", "Twitter"};
    QTest::newRow("web") << QStringList{}
                         << "https://share.example/share?text=" + kShareText + "&url=" + site
                         << QStringList{"Tweetbot", "Twitter"};
}

void MainViewControllerTest::shareRoutes()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, opened);
    QFETCH(QStringList, lookups);

    Screen s;
    s.c().view();
    for (const QString& name : installed)
        s.workspace.installed.insert(name, "/usr/share/applications/" + name + ".desktop");
    s.answer(QStringLiteral("A+B - Rock & Roll"));
    s.popover.shown = true;

    s.c().tweet(nullptr);
    QCOMPARE(s.workspace.opened.size(), 1);
    QCOMPARE(QString::fromLatin1(s.workspace.opened.first().toEncoded()), opened);
    QCOMPARE(s.workspace.lookups, lookups);
    QCOMPARE(s.popover.closeSenders, QList<QObject*>{&s.c()});
    QVERIFY(!s.popover.shown);
}

void MainViewControllerTest::shareDoesNothingWithoutATrack()
{
    Screen s;
    s.c().view();
    s.popover.shown = true;
    s.c().tweet(nullptr);
    QVERIFY(s.workspace.opened.isEmpty());
    QVERIFY(s.popover.shown);
}

void MainViewControllerTest::shareAbandonsALinkThatCannotBeFormed()
{
    Screen s;
    s.c().view();
    s.answer(QStringLiteral("Artist - Bad\x07Song"));
    s.popover.shown = true;
    s.c().tweet(nullptr);
    QVERIFY(s.workspace.opened.isEmpty());
    QVERIFY(s.popover.shown);
}

void MainViewControllerTest::storeOpensTheShopAndCloses()
{
    Screen s;
    s.c().view();
    s.popover.shown = true;
    s.c().viewStore(nullptr);
    QCOMPARE(s.workspace.opened, QList<QUrl>{kStore});
    QCOMPARE(s.popover.closeSenders, QList<QObject*>{&s.c()});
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
    QCOMPARE(out.lines(), QStringList({"Animation stopped", "Animation stopped"}));
}

void MainViewControllerTest::bannerFinishesItsCycleWhenHiddenMidway()
{
    Screen s;
    s.c().setFadeDuration(200);
    StdoutCapture out;
    s.c().view();
    QLabel* loading = s.c().loadingLabel();
    const QString message = loading->text();
    QTest::qWait(50); // into the first fade-out
    s.answer(QStringLiteral("Artist - Song"));
    QVERIFY(loading->isHidden());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(loading->graphicsEffect());
    QVERIFY(effect);
    QTRY_COMPARE_WITH_TIMEOUT(effect->opacity(), 1.0, 1000);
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
    QVERIFY(items.at(1)->isSeparator() && items.at(3)->isSeparator());
    QVERIFY(items.at(0)->text().isEmpty());

    items.at(2)->trigger();
    QCOMPARE(s.updater.senders, QList<QObject*>{items.at(2)});
    QCOMPARE(items.at(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    items.at(4)->trigger();
    QCOMPARE(s.terminations, 1);
}

QTEST_MAIN(MainViewControllerTest)
#include "MainViewControllerTest.moc"
