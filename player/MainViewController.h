#pragma once

#include "config/Config.h"
#include "platform/AudioPlayer.h"
#include "platform/HttpClient.h"
#include "platform/MediaKeyTap.h"
#include "platform/NotificationCenter.h"
#include "platform/Popover.h"
#include "platform/Updater.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "player/LoadingBanner.h"
#include "player/NowPlaying.h"
#include "player/PlaybackIntent.h"
#include "player/Timer.h"
#include "station/Track.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>

// What the player screen needs from the rest of the system, passed in by the composition root.
struct PlayerServices
{
    AudioPlayer& player;
    HttpClient& http;
    NotificationCenter& notifications;
    // The listener's settings; read at each announcement whether new tracks are announced.
    UserDefaults& defaults;
    Workspace& workspace;
    // None where the build has no update check: the settings menu then offers none.
    Updater* updater;
    Popover& popover;
    Config config;
    // Ends the application through its normal sequence (so the termination hook runs).
    std::function<void()> terminate;
    // A uniformly drawn whole number below the bound; QRandomGenerator when empty.
    LoadingBanner::RandomBelow randomBelow;
    // The timers of the poll, the reconnection and the banner's fades; QTimer when empty.
    TimerFactory timers;
};

// The player screen's controller: binds the screen's parts to its widgets. The track on air
// (NowPlaying), the listener's wish to play (PlaybackIntent) and the loading banner each do their
// own job; this class shows what they say, passes on what the listener does, announces new tracks
// and holds the share, shop and settings actions. One per process.
class MainViewController : public QObject, public MediaKeyDelegate
{
    Q_OBJECT

  public:
    // Builds the screen's view, connects the six outlets (setOutlets) and the button actions.
    using ViewLoader = std::function<QWidget*(MainViewController& controller)>;

    struct Outlets
    {
        QLabel* trackLabel = nullptr;
        QLabel* artistLabel = nullptr;
        QAbstractButton* playPauseBtn = nullptr;
        QLabel* palmoraLogo = nullptr;
        QToolButton* settingsBtn = nullptr;
        QLabel* loadingLabel = nullptr;
    };

    MainViewController(PlayerServices services, ViewLoader loader, QObject* parent = nullptr);
    ~MainViewController() override;

    // The screen's view, loaded on first use and owned by the controller; loading it runs
    // viewDidLoad once.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setOutlets(const Outlets& outlets);
    const Outlets& outlets() const { return m_outlets; }

    // Start-up.
    void viewDidLoad();
    void loadTracks();

    // Playback and transport.
    void stream(const QUrl& address);
    void playPause();
    void updateBtn();
    void mediaKeyTap(MediaKeyTap* tap, const MediaKeyEvent& event) override;
    bool isPlaying() const { return m_playback.isPlaying(); }

    // The session's life: the network back (a pending retry within a second, the next poll now),
    // the sound output back (a pending retry now), the machine about to sleep (the stream stops)
    // and waking (the stream starts afresh at the live point, the status is asked at once). None
    // of them changes isPlaying().
    void networkBack();
    void soundOutputBack();
    void aboutToSleep();
    void resumed();

    // Now-playing poller.
    void getTrack();
    void updateTrack(const std::shared_ptr<const Track>& record);
    const std::shared_ptr<const Track>& track() const { return m_nowPlaying.track(); }

    // Loading banner.
    void setupLoadingLabel();

    // Share and shop.
    void tweet();
    void viewStore();

    // Settings menu.
    void setupSettingButton();
    void checkForUpdates();
    void quitApp();

  signals:
    // The listener's wish to play changed (not the pipeline's state).
    void playingChanged(bool playing);
    // What keeps the stream from playing while the listener wants it ("" once nothing does), and
    // what lies behind it.
    void playbackTrouble(const QString& description, PlaybackFailure::Cause cause);
    // A new now-playing record was stored (a new title or a new artist).
    void trackStored(const std::shared_ptr<const Track>& track);

  private:
    void showTrack(const Track& record);
    void announce(const std::shared_ptr<const Track>& record);

    PlayerServices m_services;
    ViewLoader m_loader;
    QPointer<QWidget> m_view;
    Outlets m_outlets;

    const QIcon m_playImage;
    const QIcon m_pauseImage;
    NowPlaying m_nowPlaying;
    PlaybackIntent m_playback;
    LoadingBanner m_banner;
};
