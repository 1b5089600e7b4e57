#pragma once

#include "app/AppDelegate.h"
#include "app/Storyboard.h"
#include "tests/fakes/FakeAudioPlayer.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeCrashReporter.h"
#include "tests/fakes/FakeHttpClient.h"
#include "tests/fakes/FakeMediaKeyTap.h"
#include "tests/fakes/FakeNotificationCenter.h"
#include "tests/fakes/FakePopover.h"
#include "tests/fakes/FakeSessionEvents.h"
#include "tests/fakes/FakeStatusItem.h"
#include "tests/fakes/FakeUpdater.h"
#include "tests/fakes/FakeUserDefaults.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/fakes/ManualTimers.h"

#include <QStringList>
#include <chrono>
#include <memory>

// An AppDelegate on fakes whose calls all land in one log, with a clock and timers the test moves,
// and the real "Main" storyboard over fake services.
struct ShellFixture
{
    struct Defaults : FakeUserDefaults
    {
        explicit Defaults(QStringList& events)
            : log(events)
        {
        }
        void registerDefaults(const QVariantMap& values) override
        {
            log << QStringLiteral("register %1=%2")
                       .arg(values.firstKey(), values.first().toBool() ? "true" : "false");
            FakeUserDefaults::registerDefaults(values);
        }
        QStringList& log;
    };
    struct Reporter : FakeCrashReporter
    {
        explicit Reporter(QStringList& events)
            : log(events)
        {
        }
        bool start() override
        {
            log << QStringLiteral("start crash reporter");
            return FakeCrashReporter::start();
        }
        QStringList& log;
    };
    struct Item : FakeStatusItem
    {
        explicit Item(QStringList& events)
            : log(events)
        {
        }
        void setImage(const QIcon& icon) override
        {
            log << QStringLiteral("set icon");
            FakeStatusItem::setImage(icon);
        }
        QStringList& log;
    };
    struct Pop : FakePopover
    {
        explicit Pop(QStringList& events)
            : log(events)
        {
        }
        void setContent(QWidget* widget) override
        {
            log << QStringLiteral("set popover content");
            FakePopover::setContent(widget);
        }
        QStringList& log;
    };
    struct Tap : FakeMediaKeyTap
    {
        Tap(MediaKeyDelegate* tapDelegate, QStringList& events)
            : FakeMediaKeyTap(tapDelegate)
            , log(events)
        {
        }
        void startWatchingMediaKeys() override
        {
            log << QStringLiteral("start tap");
            FakeMediaKeyTap::startWatchingMediaKeys();
        }
        QStringList& log;
    };

    explicit ShellFixture(bool hasButton = true, bool offersTap = true)
    {
        delegate = std::make_unique<AppDelegate>(AppDelegate::Collaborators{
            defaults,
            reporter,
            [this, hasButton] {
                auto made = std::make_unique<Item>(log);
                made->button = hasButton;
                item = made.get();
                return made;
            },
            [this]() -> Popover& { return popover; },
            [this](const QString& layout, const QString& identifier) {
                log << QStringLiteral("instantiate %1/%2").arg(layout, identifier);
                return layout == QLatin1String(kMainLayout)
                           ? storyboard.instantiateController(identifier)
                           : nullptr;
            },
            [this, offersTap](MediaKeyDelegate* tapDelegate) -> std::unique_ptr<MediaKeyTap> {
                if (!offersTap)
                    return nullptr;
                auto made = std::make_unique<Tap>(tapDelegate, log);
                tap = made.get();
                return made;
            },
            [this] { return now; },
            &sessionEvents,
            &autostart,
            shellTimers.factory(),
        });
    }

    // The delegate's timers, in the order it makes them.
    ManualTimer& automaticShow() { return *shellTimers.made.at(0); }
    ManualTimer& noTrayNotice() { return *shellTimers.made.at(1); }

    QStringList log;
    Defaults defaults{log};
    Reporter reporter{log};
    Pop popover{log};
    FakeSessionEvents sessionEvents;
    FakeAutostart autostart;
    FakeAudioPlayer player;
    FakeHttpClient http;
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    FakeUpdater updater;
    ManualTimers timers;
    ManualTimers shellTimers;
    ManualTimers playbackTimers;
    PlaybackIntent playback{player, Config::compiledIn().streamURL, playbackTimers.factory()};
    int terminations = 0;
    Storyboard storyboard{QString::fromLatin1(kMainLayout),
                          PlayerServices{playback,
                                         http,
                                         notifications,
                                         defaults,
                                         workspace,
                                         &updater,
                                         popover,
                                         Config::compiledIn(),
                                         [this] { ++terminations; },
                                         {},
                                         timers.factory()}};
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
    Item* item = nullptr;
    Tap* tap = nullptr;
    std::unique_ptr<AppDelegate> delegate;
};
