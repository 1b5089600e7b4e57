#pragma once

#include "FakeAudioPlayer.h"
#include "FakeHttpClient.h"
#include "FakeNotificationCenter.h"
#include "FakeUpdater.h"
#include "FakeWorkspace.h"
#include "ManualTimers.h"
#include "player/MainViewController.h"

// The fakes behind a player screen, and the services made of them with the test's own settings
// and popover. Quitting only counts.
struct PlayerFakes
{
    FakeAudioPlayer player;
    FakeHttpClient http;
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    FakeUpdater updater;
    ManualTimers timers;
    int terminations = 0;

    PlayerServices services(UserDefaults& defaults,
                            Popover& popover,
                            const Config& config,
                            LoadingBanner::RandomBelow randomBelow = {})
    {
        return PlayerServices{player,
                              http,
                              notifications,
                              defaults,
                              workspace,
                              &updater,
                              popover,
                              config,
                              [this] { ++terminations; },
                              std::move(randomBelow),
                              timers.factory()};
    }
};
