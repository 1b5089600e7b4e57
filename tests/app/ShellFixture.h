/*
 * Builds an AppDelegate whose collaborators are fakes. The logging wrappers all append to one
 * shared log, so a test can read the order of start-up steps. The test moves the clock value and
 * the timers by hand. The delegate's factories make the status item, media-key tap and player
 * screen, and keep raw pointers back to what they made so tests can reach them.
 * instantiateController also builds a separate player screen over the same defaults and popover.
 */
#pragma once

#include "app/AppDelegate.h"
#include "app/ListenerTools.h"
#include "app/MainLayout.h"
#include "player/SaveFailureNotice.h"
#include "tests/fakes/FakeAutostart.h"
#include "tests/fakes/FakeCrashReporter.h"
#include "tests/fakes/FakeMediaKeyTap.h"
#include "tests/fakes/FakePopover.h"
#include "tests/fakes/FakeSessionEvents.h"
#include "tests/fakes/FakeStatusItem.h"
#include "tests/fakes/FakeUserDefaults.h"
#include "tests/fakes/ManualTimers.h"
#include "tests/fakes/PlayerFakes.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

// An AppDelegate on fakes whose calls all land in one log, with a clock and timers the test moves,
// and the player screen from its real layout over fake services.
struct ShellFixture : PlayerFakes
{
    // Each wrapper below overrides one call, appends its line to the shared log, then forwards to
    // its fake, so the fake's own behaviour stays.
    struct Defaults : FakeUserDefaults
    {
        explicit Defaults(QStringList& events)
            : log(events)
        {
        }
        void registerDefaults(const QVariantMap& values) override
        {
            // Only the map's first entry, in key order, is logged, with its value as true or
            // false: {"x": true} gives "register x=true".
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

    // The listener's tools, when wanted, are made over the fixture's fakes before the delegate.
    using ToolsFactory = std::function<ListenerTools*(ShellFixture& shell)>;

    explicit ShellFixture(bool hasButton = true,
                          bool offersTap = true,
                          const ToolsFactory& makeTools = {})
    {
        // Tools are made while delegate is still null, but every other member already exists,
        // since members are initialised before the constructor body runs.
        ListenerTools* tools = makeTools ? makeTools(*this) : nullptr;
        delegate = std::make_unique<AppDelegate>(AppDelegate::Collaborators{
            defaults,
            reporter,
            [this, hasButton] {
                auto made = std::make_unique<Item>(log);
                made->button = hasButton;
                // A raw pointer into the item handed to the delegate; it stays null until the
                // delegate calls this factory.
                item = made.get();
                return made;
            },
            [this]() -> Popover& { return popover; },
            [this] {
                log << QStringLiteral("instantiate the player screen");
                return instantiateController();
            },
            [this, offersTap](MediaKeyDelegate* tapDelegate) -> std::unique_ptr<MediaKeyTap> {
                // Without the offer the delegate gets a null tap, and tap stays null.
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
            &saveFailures,
            tools,
        });
    }

    // A new player screen from its layout, over the fakes.
    std::unique_ptr<MainViewController> instantiateController()
    {
        return instantiateMainViewController(services(defaults, popover, Config::compiledIn()));
    }

    // The texts of a menu's items that show, "-" for a separator.
    static QStringList shownItems(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Hidden actions are skipped: a menu of Open, a separator and a hidden Quit gives
            // {"Open", "-"}.
            if (action->isVisible())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }

    ManualTimer& automaticShow() { return shellTimers.named("automatic show"); }
    ManualTimer& noTrayNotice() { return shellTimers.named("no tray notice"); }

    // Declared before the fakes that hold a reference to it, because members are constructed in
    // declaration order.
    QStringList log;
    Defaults defaults{log};
    Reporter reporter{log};
    Pop popover{log};
    FakeSessionEvents sessionEvents;
    FakeAutostart autostart;
    SaveFailureNotice saveFailures{notifications};
    ManualTimers shellTimers;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(100)};
    Item* item = nullptr;
    Tap* tap = nullptr;
    // Declared last, so it is destroyed first, before the fakes and timers its collaborators point
    // at.
    std::unique_ptr<AppDelegate> delegate;
};
