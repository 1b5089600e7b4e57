#include "app/AppDelegate.h"

#include "app/CrashOnExceptions.h"
#include "app/TrayMenu.h"
#include "app/TrayToolTip.h"
#include "config/Names.h"
#include "config/Preferences.h"
#include "player/Images.h"
#include "player/MainViewController.h"

#include <cstdio>

namespace {

const QString kStatusBarImage = QStringLiteral("StatusBarImage");
// The tray icon in the icon theme (installed to hicolor, with a symbolic variant for desktops that
// draw tray icons in their own colour); the compiled-in image where the theme has none.
const QString kStatusBarIconName = QString::fromLatin1(kProgramName);
constexpr char kNoTrayNotice[] =
    "Palmora: no system tray has appeared; Palmora plays on and is controlled through the "
    "desktop's media controls (play, pause, raise, quit), e.g. playerctl -p palmora play-pause";

} // namespace

AppDelegate::AppDelegate(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_collaborators(std::move(collaborators))
    , m_statusItem(m_collaborators.makeStatusItem())
    , m_toggle(m_collaborators.clock)
{
    const TimerFactory makeTimer = m_collaborators.timers ? m_collaborators.timers : qtTimers();
    m_automaticShow = makeTimer("automatic show");
    m_noTrayNotice = makeTimer("no tray notice");
    connect(m_automaticShow.get(), &Timer::timeout, this, [this] { showSteps(); });
    connect(m_noTrayNotice.get(), &Timer::timeout, this, [this] {
        if (m_statusItem->hasButton())
            return;
        std::fprintf(stderr, "%s\n", kNoTrayNotice);
        std::fflush(stderr);
    });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    m_collaborators.defaults.registerDefaults({
        {QString::fromLatin1(kCrashOnExceptionsKey), true},
        {QString::fromLatin1(kNotifyOnNewTrackKey), true},
    });
    m_collaborators.crashReporter.start();
    setupButton();
    setupPopover();
    setupMediaTap();
    setupSessionEvents();
    m_noTrayNotice->start(kNoTrayNoticeDelay, false);
}

void AppDelegate::applicationWillTerminate()
{
    if (m_mediaTap)
        m_mediaTap->stopWatchingMediaKeys();
}

void AppDelegate::setupButton()
{
    if (!m_statusItem->hasButton()) {
        // A tray host that starts after us (at login, or a panel that restarts) brings the
        // button later; the icon, and the automatic show, wait for it.
        connect(
            m_statusItem.get(), &StatusItem::buttonAppeared, this,
            [this] {
                configureButton();
                if (m_contentViewController)
                    scheduleAutomaticShow();
            },
            Qt::SingleShotConnection);
        return;
    }
    configureButton();
}

void AppDelegate::configureButton()
{
    m_statusItem->setImage(QIcon::fromTheme(kStatusBarIconName, imageNamed(kStatusBarImage)));
    connect(m_statusItem.get(), &StatusItem::clicked, this, &AppDelegate::togglePopover);
    // The desktop's own drawing of the menu takes the listener to the tray, which the popover
    // cannot always see (GNOME's shell holds the keyboard without telling X11 clients).
    connect(m_statusItem.get(), &StatusItem::menuOpened, this, [this] {
        if (m_collaborators.popover().isShown())
            m_collaborators.popover().close();
    });
    connect(m_statusItem.get(), &StatusItem::secondaryClicked, this, [this] {
        if (MainViewController* controller = contentViewController())
            controller->playPause();
    });
}

void AppDelegate::setupPopover()
{
    m_contentViewController = m_collaborators.instantiateController();
    MainViewController* controller = m_contentViewController.get();

    Popover& popover = m_collaborators.popover();
    // Taking the view as content loads it, so the player screen starts (and plays) now rather
    // than at the first showing.
    popover.setContent(controller->view());
    setupTrayMenu();
    connect(&popover, &Popover::closed, this, [this] {
        if (!m_closingFromToggle)
            m_toggle.closedElsewhere();
    });

    if (m_statusItem->hasButton())
        scheduleAutomaticShow();
}

void AppDelegate::setupTrayMenu()
{
    MainViewController* controller = contentViewController();
    if (!controller)
        return;
    m_trayMenu = std::make_unique<TrayMenu>(*controller, m_collaborators.defaults,
                                            m_collaborators.autostart);
    m_statusItem->setContextMenu(m_trayMenu->menu());
    m_trayMenu->setOffersShow(m_statusItem->clickMayOpenMenu());
    connect(m_statusItem.get(), &StatusItem::clickMayOpenMenuChanged, m_trayMenu.get(),
            &TrayMenu::setOffersShow);
    connect(m_trayMenu.get(), &TrayMenu::showRequested, this, [this] { showSteps(); });
    // The tooltip says when the stream is being brought back, and why, until audio flows again
    // or the listener pauses.
    m_statusItem->setToolTip(trayToolTip(QString(), PlaybackFailure::Cause::ConnectionLost));
    connect(controller, &MainViewController::playbackTrouble, this,
            [this](const QString& trouble, PlaybackFailure::Cause cause) {
                m_statusItem->setToolTip(trayToolTip(trouble, cause));
            });
}

void AppDelegate::scheduleAutomaticShow()
{
    // Once per process, one second after the icon first appears.
    if (m_automaticShowScheduled)
        return;
    m_automaticShowScheduled = true;
    m_automaticShow->start(kAutomaticShowDelay, false);
}

void AppDelegate::setupMediaTap()
{
    MainViewController* controller = contentViewController();
    setMediaTap(m_collaborators.makeMediaKeyTap(controller));
    if (!m_mediaTap)
        return;
    // What the desktop's media controls show follows the player screen: the listener's wish
    // to play and the track stored last. The tap is read at each change, as it may be replaced.
    if (controller) {
        connect(controller, &MainViewController::playingChanged, this, [this](bool playing) {
            if (m_mediaTap)
                m_mediaTap->setPlaying(playing);
        });
        connect(controller, &MainViewController::trackStored, this,
                [this](const std::shared_ptr<const Track>& track) {
                    if (m_mediaTap)
                        m_mediaTap->setNowPlaying(track->title().value_or(QString()),
                                                  track->artist().value_or(QString()));
                });
        m_mediaTap->setPlaying(controller->isPlaying());
        if (const auto& track = controller->track())
            m_mediaTap->setNowPlaying(track->title().value_or(QString()),
                                      track->artist().value_or(QString()));
    }
    m_mediaTap->startWatchingMediaKeys();
}

void AppDelegate::setupSessionEvents()
{
    MainViewController* controller = contentViewController();
    SessionEvents* events = m_collaborators.sessionEvents;
    if (!controller || !events)
        return;
    connect(events, &SessionEvents::networkBack, controller, &MainViewController::networkBack);
    connect(events, &SessionEvents::soundOutputBack, controller,
            &MainViewController::soundOutputBack);
    connect(events, &SessionEvents::aboutToSleep, controller, &MainViewController::aboutToSleep);
    connect(events, &SessionEvents::resumed, controller, &MainViewController::resumed);
}

void AppDelegate::setMediaTap(std::unique_ptr<MediaKeyTap> tap)
{
    m_mediaTap = std::move(tap);
}

MainViewController* AppDelegate::contentViewController() const
{
    return m_contentViewController.get();
}

void AppDelegate::togglePopover(const QPoint& hostPoint)
{
    Popover& popover = m_collaborators.popover();
    switch (m_toggle.click(popover.isShown())) {
    case PopoverToggle::Action::Close:
        m_closingFromToggle = true;
        popover.close();
        m_closingFromToggle = false;
        break;
    case PopoverToggle::Action::Show:
        showSteps(hostPoint);
        break;
    case PopoverToggle::Action::Ignore:
        break;
    }
}

void AppDelegate::raisePopover()
{
    if (m_statusItem->hasButton())
        showSteps();
    else
        m_collaborators.popover().showRelativeTo({});
}

void AppDelegate::showSteps(const QPoint& hostPoint)
{
    if (!m_statusItem->hasButton())
        return;
    // Showing the popover also activates the application and gives the popover the keyboard.
    m_collaborators.popover().showRelativeTo({hostPoint, m_statusItem->buttonGeometry()});
}
