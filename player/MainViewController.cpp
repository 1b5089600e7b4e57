/*
 * Binds the now-playing poller, the listener's playback wish and the loading banner to the widgets
 * the view loader hands over through setOutlets. It passes what the listener does on to those
 * parts or to the services. The constructor wires their signals: records to show go to showTrack,
 * new titles go to announce, and the stream's own title goes from playback to the poller. The
 * first call to view() builds the view and runs viewDidLoad. The loader must call setOutlets
 * before it returns, because everything after it reads the outlets.
 */
#include "player/MainViewController.h"

#include "config/Preferences.h"
#include "player/ElidedLabel.h"
#include "player/Images.h"
#include "player/MediaKey.h"
#include "player/SettingsMenu.h"
#include "player/ShareLinks.h"
#include "player/TextCase.h"

#include <QGraphicsOpacityEffect>
#include <QUrl>

namespace {

constexpr qreal kLogoAlpha = 0.4;
// However long the station's texts, the screen keeps its size: what does not fit is cut.
constexpr int kTitleLines = 2;
constexpr int kArtistLines = 2;

TimerFactory orQtTimers(TimerFactory timers)
{
    return timers ? std::move(timers) : qtTimers();
}

} // namespace

// The empty timer factory is replaced before m_services is built, and m_services is declared
// first, so the poller and the banner initialised after it get the same filled-in factory.
MainViewController::MainViewController(PlayerServices services, ViewLoader loader, QObject* parent)
    : QObject(parent)
    , m_services([&services] {
        services.timers = orQtTimers(std::move(services.timers));
        return std::move(services);
    }())
    , m_loader(std::move(loader))
    , m_playImage(imageNamed(QStringLiteral("Play")))
    , m_pauseImage(imageNamed(QStringLiteral("Pause")))
    , m_nowPlaying(m_services.http, m_services.config.statusURL, m_services.timers)
    , m_playback(m_services.playback)
    , m_banner(m_services.randomBelow, m_services.timers)
{
    // A record reaching trackToShow has passed NowPlaying::updateTrack's check for a title and an
    // artist, so showTrack may dereference both.
    connect(&m_nowPlaying, &NowPlaying::trackToShow, this,
            [this](const std::shared_ptr<const Track>& record) { showTrack(*record); });
    connect(&m_nowPlaying, &NowPlaying::trackStored, this, &MainViewController::trackStored);
    connect(&m_nowPlaying, &NowPlaying::trackToAnnounce, this, &MainViewController::announce);
    connect(&m_playback, &PlaybackIntent::trouble, this, &MainViewController::playbackTrouble);
    connect(&m_playback, &PlaybackIntent::buffering, this, &MainViewController::playbackBuffering);
    // The stream's own title goes straight to the poller, which asks for the status document at
    // once when the title changes.
    connect(&m_playback, &PlaybackIntent::streamTitle, &m_nowPlaying, &NowPlaying::streamTitle);
    connect(&m_playback, &PlaybackIntent::playingChanged, this, [this](bool playing) {
        // The playback is the station's, and may be toggled before this screen has a view.
        if (isViewLoaded())
            updateBtn();
        emit playingChanged(playing);
    });
}

MainViewController::~MainViewController()
{
    // The view goes first: what it still runs (the banner's fades) calls back into the parts.
    delete m_view;
}

// The first call builds the view through the loader and runs viewDidLoad; later calls return the
// same widget while it lives.
QWidget* MainViewController::view()
{
    if (!m_view) {
        m_view = m_loader(*this);
        viewDidLoad();
    }
    return m_view;
}

void MainViewController::setOutlets(const Outlets& outlets)
{
    m_outlets = outlets;
    // The station's texts are shown as sent, never read as markup.
    for (QLabel* label : {outlets.trackLabel, outlets.artistLabel})
        label->setTextFormat(Qt::PlainText);
}

void MainViewController::viewDidLoad()
{
    showImage(m_outlets.palmoraLogo, QStringLiteral("Logo"));
    // The effect is parented to the logo and handed to it, so the logo draws at 40% opacity with
    // no separate owner to free.
    auto* dim = new QGraphicsOpacityEffect(m_outlets.palmoraLogo);
    dim->setOpacity(kLogoAlpha);
    m_outlets.palmoraLogo->setGraphicsEffect(dim);
    loadTracks();
    setupSettingButton();
}

void MainViewController::loadTracks()
{
    // The banner starts before polling, so the first record shown hides the loading label and ends
    // the banner's loop at the start of its next cycle.
    setupLoadingLabel();
    m_nowPlaying.start();
    // The station's playback has started the stream already; here it plays in any case, as the
    // screen comes up playing.
    m_playback.play();
}

void MainViewController::stream(const QUrl& address)
{
    m_playback.stream(address);
}

void MainViewController::playPause()
{
    m_playback.toggle();
}

void MainViewController::updateBtn()
{
    QAbstractButton* button = m_outlets.playPauseBtn;
    button->setIcon(isPlaying() ? m_pauseImage : m_playImage);
    // The name stays (assistive technology finds the button by it); what a press does is said in
    // the description.
    button->setAccessibleDescription(isPlaying() ? tr("Playing. Press to pause the station.")
                                                 : tr("Paused. Press to play the station."));
}

void MainViewController::mediaKeyTap(MediaKeyTap* /*tap*/, const MediaKeyEvent& event)
{
    if (isPlayPauseKeyDown(event.data1))
        m_playback.toggle();
}

void MainViewController::networkBack()
{
    m_playback.networkBack();
    m_nowPlaying.pollNow();
}

void MainViewController::soundOutputBack()
{
    m_playback.soundOutputBack();
}

void MainViewController::aboutToSleep()
{
    m_playback.stopForSleep();
}

void MainViewController::resumed()
{
    m_playback.restartAtLivePoint();
    m_nowPlaying.pollNow();
}

void MainViewController::getTrack()
{
    m_nowPlaying.getTrack();
}

void MainViewController::updateTrack(const std::shared_ptr<const Track>& record)
{
    m_nowPlaying.updateTrack(record);
}

void MainViewController::showTrack(const Track& record)
{
    // Hiding the loading label is what stops the banner: it checks the label only at the start of
    // a cycle, so the current fade finishes first. Titles and artists longer than two lines are
    // cut.
    m_outlets.trackLabel->setHidden(false);
    m_outlets.artistLabel->setHidden(false);
    m_outlets.loadingLabel->setHidden(true);
    setElidedText(m_outlets.trackLabel, upperCased(*record.title()), kTitleLines);
    setElidedText(m_outlets.artistLabel, upperCased(*record.artist()), kArtistLines);
}

void MainViewController::announce(const std::shared_ptr<const Track>& record)
{
    // Read each time: the listener may turn announcements off or on at any moment.
    if (!m_services.defaults.boolValue(QString::fromLatin1(kNotifyOnNewTrackKey)))
        return;
    // No notification is delivered while the popover is open or the listener has paused, even with
    // announcements on.
    if (m_services.popover.isShown() || !isPlaying())
        return;
    m_services.notifications.deliver(*record->title(), *record->artist());
}

void MainViewController::setupLoadingLabel()
{
    m_banner.setupLoadingLabel(m_outlets.loadingLabel, m_outlets.trackLabel, m_outlets.artistLabel);
}

void MainViewController::tweet()
{
    // track() is empty until a first record is stored, and until then a share does nothing.
    const std::shared_ptr<const Track>& current = track();
    if (!current)
        return;
    const auto links = buildShareLinks(*current->title(), *current->artist(),
                                       m_services.config.siteURL, m_services.config.shareHost);
    if (!links)
        return;
    Workspace& workspace = m_services.workspace;
    // An application counts as installed when the workspace finds a path for it, and
    // chooseShareLink picks the link from that.
    const QString& link = chooseShareLink(*links, [&workspace](const QString& application) {
        return workspace.fullPathForApplication(application).has_value();
    });
    workspace.openURL(QUrl(link, QUrl::StrictMode));
    m_services.popover.close();
}

void MainViewController::viewStore()
{
    m_services.workspace.openURL(m_services.config.storeURL);
    m_services.popover.close();
}

void MainViewController::setupSettingButton()
{
    // Update checks are offered only when an updater is present, so checkForUpdates, which
    // dereferences it, is reached only then.
    SettingsActions actions{[this] { emit recentlyPlayedRequested(); }, {}, [this] { quitApp(); }};
    if (m_services.updater)
        actions.checkForUpdates = [this] { checkForUpdates(); };
    setupSettingsMenu(m_outlets.settingsBtn, m_view, actions);
}

void MainViewController::checkForUpdates()
{
    m_services.updater->checkForUpdates();
}

void MainViewController::quitApp()
{
    m_services.terminate();
}
