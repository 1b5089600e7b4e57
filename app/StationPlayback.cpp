#include "app/StationPlayback.h"

#include <algorithm>

namespace {

// Far longer than building the window takes, even on a loaded machine.
constexpr std::chrono::seconds kEarlyStreamUnclaimedFor{10};
// A station that sends no backlog on connecting sounds after about this long.
constexpr std::chrono::milliseconds kSoundTakesAtMost{2000};

} // namespace

StationPlayback::StationPlayback(const QUrl& streamURL)
    // The stream starts at the listener's volume.
    : volume(player, defaults)
    , streamingEarly(player.startEarly(streamURL, kEarlyStreamUnclaimedFor))
    , soundAwaitedUntil(std::chrono::steady_clock::now() + kSoundTakesAtMost)
{
}

void StationPlayback::waitForSound()
{
    if (streamingEarly)
        player.waitForEarlySound(soundAwaitedFor());
}

std::chrono::milliseconds StationPlayback::soundAwaitedFor() const
{
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                        soundAwaitedUntil - std::chrono::steady_clock::now()),
                    std::chrono::milliseconds(0));
}
