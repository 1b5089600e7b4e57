#include "app/StationPlayback.h"

#include <chrono>

namespace {

// A station that sends no backlog on connecting sounds after about this long.
constexpr std::chrono::milliseconds kSoundTakesAtMost{2000};

} // namespace

StationPlayback::StationPlayback(const QUrl& streamURL)
    // The stream starts at the listener's volume.
    : volume(player, defaults)
    , intent(player, streamURL, qtTimers())
{
}

void StationPlayback::waitForSound()
{
    player.waitForSound(kSoundTakesAtMost);
}
