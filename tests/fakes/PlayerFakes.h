#pragma once

#include "FakeAudioPlayer.h"
#include "FakeHttpClient.h"
#include "FakeNotificationCenter.h"
#include "FakeUpdater.h"
#include "FakeWorkspace.h"
#include "ManualTimers.h"
#include "config/Config.h"
#include "player/MainViewController.h"
#include "player/PlaybackIntent.h"

// The fakes behind a player screen, and the services made of them with the test's own settings
// and popover, and the station's playback over the fake player, which the screen is given. Quitting
// only counts.
struct PlayerFakes
{
    explicit PlayerFakes(const QUrl& stream = Config::compiledIn().streamURL)
        : playback(player, stream, playbackTimers.factory())
    {
    }

    FakeAudioPlayer player;
    FakeHttpClient http;
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    FakeUpdater updater;
    ManualTimers timers;
    // The playback's timers, apart from the screen's.
    ManualTimers playbackTimers;
    PlaybackIntent playback;
    int terminations = 0;

    PlayerServices services(UserDefaults& defaults,
                            Popover& popover,
                            const Config& config,
                            LoadingBanner::RandomBelow randomBelow = {})
    {
        return PlayerServices{playback,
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
