#pragma once

#include "app/PopoverToggle.h"
#include "platform/AudioPlayer.h"
#include "platform/Autostart.h"
#include "platform/CrashReporter.h"
#include "platform/MediaKeyTap.h"
#include "platform/Popover.h"
#include "platform/SessionEvents.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "player/Timer.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class ListenerTools;
class MainViewController;
class SaveFailureNotice;
class TrayMenu;

// The application's delegate: runs the launch steps, owns the tray item and the media-key tap,
// and opens and toggles the one popover. One per process, alive until it ends. Where no tray has
// appeared 10 s after launch, one line on standard error says how to reach Palmora.
//
// A click on the icon toggles the popover, the middle click plays or pauses, and where the tray's
// click may open the menu instead, the menu offers Show Palmora.
class AppDelegate : public QObject
{
    Q_OBJECT

  public:
    using StatusItemFactory = std::function<std::unique_ptr<StatusItem>()>;
    // The one popover, created on first use.
    using PopoverAccessor = std::function<Popover&()>;
    // A new player screen controller, from the screen's layout (see app/MainLayout.h).
    using ControllerFactory = std::function<std::unique_ptr<MainViewController>()>;
    // A new media-key tap for the delegate, or none when the desktop offers none.
    using MediaKeyTapFactory = std::function<std::unique_ptr<MediaKeyTap>(MediaKeyDelegate*)>;

    struct Collaborators
    {
        UserDefaults& defaults;
        CrashReporter& crashReporter;
        StatusItemFactory makeStatusItem;
        PopoverAccessor popover;
        ControllerFactory instantiateController;
        MediaKeyTapFactory makeMediaKeyTap;
        PopoverToggle::Clock clock = &std::chrono::steady_clock::now;
        // The network's return, sleep and waking, which the player screen follows; none when
        // the system does not tell.
        SessionEvents* sessionEvents = nullptr;
        // Starting at login, offered in the tray button's menu; none leaves the item out.
        Autostart* autostart = nullptr;
        // The automatic show's and the no-tray notice's timers; QTimer when none is given.
        TimerFactory timers = {};
        // Tells the listener of a change to starting at login that failed; without it, only
        // standard error is told.
        SaveFailureNotice* saveFailures = nullptr;
        // The history, likes, copying the title and the sleep timer, joined to the player screen,
        // the popover and the tray menu; none leaves them out.
        ListenerTools* listenerTools = nullptr;
    };

    // Creates the tray item (still without its icon).
    explicit AppDelegate(Collaborators collaborators, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Stops the media-key watching; nothing else is stopped or saved.
    void applicationWillTerminate();

    void setupButton();
    void setupPopover();
    void setupMediaTap();
    void setupSessionEvents();

    // The click on the icon, at the point the tray host gives (see StatusItem::clicked).
    void togglePopover(const QPoint& hostPoint = {});
    // What the desktop's media controls and a second launch ask for: the popover at the icon, or
    // by the panel while there is no icon.
    void raisePopover();

    StatusItem& statusItem() const { return *m_statusItem; }
    MediaKeyTap* mediaTap() const { return m_mediaTap.get(); }
    void setMediaTap(std::unique_ptr<MediaKeyTap> tap);
    // The controller whose view the popover shows, from setupPopover on.
    MainViewController* contentViewController() const;

  private:
    void configureButton();
    void setupTrayMenu();
    void scheduleAutomaticShow();
    void showSteps(const QPoint& hostPoint = {});
    void showToolTip();

    Collaborators m_collaborators;
    // Before the rest, so that it goes last: the tap, the tray menu and the item's actions call it.
    std::unique_ptr<MainViewController> m_contentViewController;
    std::unique_ptr<MediaKeyTap> m_mediaTap;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<TrayMenu> m_trayMenu;
    PopoverToggle m_toggle;
    bool m_closingFromToggle = false;
    std::unique_ptr<Timer> m_automaticShow;
    std::unique_ptr<Timer> m_noTrayNotice;
    bool m_automaticShowScheduled = false;
    // What the tooltip tells of playback: the trouble last told, and whether the stream waits.
    QString m_trouble;
    PlaybackFailure::Cause m_troubleCause = PlaybackFailure::Cause::ConnectionLost;
    bool m_buffering = false;
};

// The delay of the automatic show, after the icon first appears.
inline constexpr std::chrono::milliseconds kAutomaticShowDelay{1000};
// How long after launch a tray that has not appeared is reported.
inline constexpr std::chrono::milliseconds kNoTrayNoticeDelay{10000};
