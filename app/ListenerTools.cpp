/*
 * Gathers the history recorder, likes, sleep timer and history actions around one player screen.
 * attach wires them to the controller and popover and returns the page stack the popover shows;
 * addSettingItems and addItems put the same actions into tray menus.
 */
#include "app/ListenerTools.h"

#include "app/OnAirLike.h"
#include "app/PopoverPages.h"
#include "app/RecentTracksMenu.h"
#include "app/SleepTimerMenu.h"
#include "config/Preferences.h"
#include "history/ShopLink.h"
#include "history/view/RecentlyPlayedView.h"
#include "history/view/TrackClipboard.h"
#include "player/MainViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

ListenerTools::ListenerTools(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_recorder(
          m_services.store,
          [&defaults = m_services.defaults] {
              // The setting is read anew at each call rather than once here.
              return defaults.boolValue(QString::fromLatin1(kKeepHistoryKey));
          },
          m_services.clock)
    , m_liked(m_services.store)
    , m_sleep(
          m_services.player, m_services.volume, m_services.timers ? m_services.timers : qtTimers())
    , m_actions(m_services.store, m_services.defaults, m_services.dialogs)
    , m_copyTitle(new QAction(tr("Copy Title"), this))
    , m_recent(std::make_unique<RecentTracksMenu>(m_services.store, m_services.clock))
    , m_sleepMenu(std::make_unique<SleepTimerMenu>(m_sleep))
{
    // Disabled until the recorder first reports a track on air; nothing disables it again after
    // that.
    m_copyTitle->setEnabled(false);
    connect(m_copyTitle, &QAction::triggered, this, &ListenerTools::copyTitle);
    connect(&m_recorder, &HistoryRecorder::onAirChanged, m_copyTitle,
            [this] { m_copyTitle->setEnabled(true); });
}

ListenerTools::~ListenerTools()
{
    // m_pages is made only in attach; deleting null is a no-op when attach never ran.
    delete m_pages;
}

QWidget* ListenerTools::attach(MainViewController& controller, Popover& popover)
{
    connect(&controller, &MainViewController::trackStored, &m_recorder,
            [this](const std::shared_ptr<const Track>& track) {
                m_recorder.trackOnAir(track->artist().value_or(QString()),
                                      track->title().value_or(QString()));
            });
    // The timer ends as the listener would, with a pause; a pause of any kind cancels it.
    connect(&m_sleep, &SleepTimer::timeUp, &controller, [&controller] {
        // Only while playing, since playPause toggles and would otherwise start playback.
        if (controller.isPlaying())
            controller.playPause();
    });
    // Any pause, the timer's own included, cancels a running timer.
    connect(&controller, &MainViewController::playingChanged, &m_sleep, [this](bool playing) {
        if (!playing)
            m_sleep.cancel();
    });

    QWidget* player = controller.view();
    // The like button is found by object name; without it the screen gets no like handling.
    if (auto* like = player->findChild<QAbstractButton*>(QStringLiteral("likeBtn")))
        new OnAirLike(like, m_recorder, m_liked, like);
    QLabel* title = controller.outlets().trackLabel;
    // The label's right-click menu then shows its own actions, here the same Copy Title the tray
    // menu holds.
    title->setContextMenuPolicy(Qt::ActionsContextMenu);
    title->addAction(m_copyTitle);

    auto* recentlyPlayed = new RecentlyPlayedView(m_services.store, m_services.clock);
    // As the shop button does: the browser comes up in the popover's place.
    connect(recentlyPlayed, &RecentlyPlayedView::shopRequested, this,
            [this, &popover](const PlayedTrack& track) {
                m_services.workspace.openURL(
                    trackShopURL(m_services.storeURL, track.artist, track.title));
                popover.close();
            });
    m_pages = new PopoverPages(player, recentlyPlayed);
    // Each close of the popover returns it to the player page, so the next showing starts there.
    connect(&popover, &Popover::closed, m_pages, &PopoverPages::showPlayer);
    connect(&controller, &MainViewController::recentlyPlayedRequested, m_pages,
            &PopoverPages::showRecentlyPlayed);
    return m_pages;
}

void ListenerTools::addSettingItems(QMenu& menu)
{
    menu.addAction(m_actions.keepHistory());
    // Refreshed as the menu opens, so the tick follows a setting changed elsewhere.
    connect(&menu, &QMenu::aboutToShow, &m_actions, &HistoryActions::refresh);
}

void ListenerTools::addItems(QMenu& menu)
{
    menu.addAction(m_copyTitle);
    menu.addMenu(m_recent->menu());
    menu.addMenu(m_sleepMenu->menu());
    menu.addSeparator();
    menu.addAction(m_actions.exportLiked());
    menu.addAction(m_actions.clearHistory());
}

// Nothing is copied while no track has been on air.
void ListenerTools::copyTitle()
{
    // The station's own spelling, not the screen's upper-cased one.
    if (const std::optional<PlayedTrack>& track = m_recorder.onAir())
        copyTrackLine(track->artist, track->title);
}
