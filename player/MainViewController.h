#pragma once

#include "config/Config.h"
#include "platform/AudioPlayer.h"
#include "platform/HttpClient.h"
#include "platform/MediaKeyTap.h"
#include "platform/NotificationCenter.h"
#include "platform/Popover.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"
#include "station/Track.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>

class Reconnector;

// What the player screen needs from the rest of the system, passed in by the composition root.
struct PlayerServices
{
    AudioPlayer& player;
    HttpClient& http;
    NotificationCenter& notifications;
    Workspace& workspace;
    Updater& updater;
    Popover& popover;
    Config config;
    // Ends the application through its normal sequence (so the termination hook runs).
    std::function<void()> terminate;
    // A uniformly drawn whole number below the bound.
    std::function<quint32(quint32 bound)> randomBelow;
};

// The player screen's controller: owns playback state, the now-playing poller, the loading
// banner, the share and shop actions and the settings menu. One per process.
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

    // The screen's view, loaded on first use; loading it runs viewDidLoad once.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setOutlets(const Outlets& outlets);

    // Start-up.
    void viewDidLoad();
    void loadTracks();

    // Playback and transport.
    void stream(const QUrl& address);
    void playPause(QObject* sender);
    void updateBtn();
    void mediaKeyTap(MediaKeyTap* tap, const MediaKeyEvent& event) override;

    // Now-playing poller.
    void getTrack();
    void updateTrack(const std::shared_ptr<const Track>& record);

    // Loading banner.
    void setupLoadingLabel();
    void animateLabel();

    // Share and shop.
    void tweet(QObject* sender);
    void viewStore(QObject* sender);

    // Settings menu.
    void setupSettingButton();
    void checkForUpdates(QObject* sender);
    void quitApp(QObject* sender);

    QLabel* trackLabel() const { return m_trackLabel; }
    QLabel* artistLabel() const { return m_artistLabel; }
    QAbstractButton* playPauseBtn() const { return m_playPauseBtn; }
    QLabel* palmoraLogo() const { return m_palmoraLogo; }
    QToolButton* settingsBtn() const { return m_settingsBtn; }
    QLabel* loadingLabel() const { return m_loadingLabel; }

    bool isPlaying() const { return m_isPlaying; }
    const std::shared_ptr<PlayerItem>& song() const { return m_song; }
    const std::shared_ptr<const Track>& track() const { return m_track; }
    const QIcon& playImage() const { return m_playImage; }
    const QIcon& pauseImage() const { return m_pauseImage; }
    const QStringList& messages() const { return m_messages; }
    const QTimer& pollTimer() const { return m_pollTimer; }

    // Test hook: the length of each fade of the loading banner.
    void setFadeDuration(int milliseconds) { m_fadeMs = milliseconds; }

  signals:
    // The listener's wish to play changed (not the pipeline's state).
    void playingChanged(bool playing);
    // A new now-playing record was stored.
    void trackStored(const std::shared_ptr<const Track>& track);

  private:
    void handleStatus(const HttpResult& result);
    void toggle();

    PlayerServices m_services;
    ViewLoader m_loader;
    QPointer<QWidget> m_view;

    QPointer<QLabel> m_trackLabel;
    QPointer<QLabel> m_artistLabel;
    QPointer<QAbstractButton> m_playPauseBtn;
    QPointer<QLabel> m_palmoraLogo;
    QPointer<QToolButton> m_settingsBtn;
    QPointer<QLabel> m_loadingLabel;

    std::shared_ptr<const Track> m_track;
    AudioPlayer& m_player;
    std::shared_ptr<PlayerItem> m_song;
    NotificationCenter& m_notificationCenter;
    bool m_isPlaying = true;
    const QIcon m_playImage;
    const QIcon m_pauseImage;
    const QStringList m_messages;

    QTimer m_pollTimer;
    int m_fadeMs = 400;
    std::unique_ptr<Reconnector> m_reconnector;
};
