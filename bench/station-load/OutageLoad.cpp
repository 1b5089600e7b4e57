/*
 * Simulates a station that goes away and comes back, with many listeners on one SimClock, each a
 * SimPlayer whose reconnection is driven by the product's Reconnector. Listeners tune in during
 * the first ten seconds, and at 20 s every playing connection is dropped. While the station is
 * down, each attempt to connect is refused shortly after it is made; once the station is back, an
 * attempt gives audio after a delay. SimStation is the state all players share: connects per
 * second, how many are listening, and when the last one got audio. simulateOutage snapshots the
 * counts before the drop and splits the busiest second into during the outage and after it.
 */
#include "OutageLoad.h"

#include "SimClock.h"
#include "platform/AudioPlayer.h"
#include "player/Reconnector.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// What every listener's connection meets.
struct SimStation
{
    SimClock::Ms downFrom = 0;
    SimClock::Ms downUntil = 0;
    std::vector<qint64> connectsPerSecond;
    int listening = 0;
    SimClock::Ms lastBack = 0;

    // Down over the half-open range [downFrom, downUntil): with a 60 s outage from 20000, the
    // station is up again at exactly 80000.
    bool up(SimClock::Ms at) const { return at < downFrom || at >= downUntil; }
    void countConnect(SimClock::Ms at)
    {
        // Bucketed by whole second, so a connect at 20999 ms counts in second 20; the vector grows
        // with zeros as later seconds are reached.
        const auto second = std::size_t(at / 1000);
        if (second >= connectsPerSecond.size())
            connectsPerSecond.resize(second + 1, 0);
        ++connectsPerSecond[second];
    }
};

// A player whose stream is the simulated station's: each start is a connect, refused while the
// station is away and giving audio soon after once it is up; the station's going drops it.
class SimPlayer : public AudioPlayer
{
  public:
    SimPlayer(SimClock& clock, SimStation& station, const OutageLoadSettings& settings)
        : m_clock(clock)
        , m_station(station)
        , m_settings(settings)
    {
    }

    void replaceCurrentItem(std::shared_ptr<PlayerItem> /*item*/) override { ++m_run; }
    void play() override
    {
        // Every replaceCurrentItem, pause or drop bumps m_run, so a task queued by an earlier
        // attempt sees a different run and does nothing.
        const std::uint64_t run = m_run;
        m_station.countConnect(m_clock.now());
        // The connect is counted before the up check, so refused attempts during the outage show
        // in the per-second counts.
        if (!m_station.up(m_clock.now())) {
            m_clock.at(m_settings.refusedAfterMs, [this, run] {
                if (run == m_run)
                    emit playbackFailed({QStringLiteral("Connection refused"), true});
            });
            return;
        }
        m_clock.at(m_settings.firstAudioAfterMs, [this, run] {
            if (run != m_run)
                return;
            m_playing = true;
            ++m_station.listening;
            m_station.lastBack = m_clock.now();
            emit audioStarted();
        });
    }
    void pause() override { ++m_run; }
    void setVolume(double /*volume*/) override {}
    double volume() const override { return 1.0; }

    // The station went: the connection drops.
    void drop()
    {
        // Only a player that has had audio is counted in listening, so only such a player is taken
        // off it and failed.
        if (!m_playing)
            return;
        m_playing = false;
        --m_station.listening;
        // Bumped before the failure is emitted, so an audio start still queued from this run
        // cannot follow the drop.
        ++m_run;
        emit playbackFailed({QStringLiteral("Connection reset by peer"), true});
    }

  private:
    SimClock& m_clock;
    SimStation& m_station;
    const OutageLoadSettings& m_settings;
    std::uint64_t m_run = 0;
    bool m_playing = false;
};

struct Listener
{
    // Each retry clears the item and plays again, which makes a new run and a new connect. The
    // lambda captures this, so a Listener must stay at one address; simulateOutage holds each
    // through a unique_ptr.
    Listener(SimClock& clock,
             SimStation& station,
             const OutageLoadSettings& settings,
             const TimerFactory& timers,
             Backoff::Random random)
        : player(clock, station, settings)
        , reconnector(
              player,
              [this] {
                  player.replaceCurrentItem(nullptr);
                  player.play();
              },
              timers,
              std::move(random))
    {
    }

    SimPlayer player;
    Reconnector reconnector;
};

} // namespace

OutageLoad simulateOutage(const OutageLoadSettings& settings)
{
    SimClock clock;
    SimStation station;
    const TimerFactory timers = clock.timers();
    std::mt19937_64 random(settings.seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // All listeners draw from the one generator by reference, so a given seed replays the same
    // run.
    const Backoff::Random draw = [&] { return settings.draw(uniform(random)); };

    // Tuned in at random moments of the first 10 s, and steady when the station goes at 20 s.
    constexpr SimClock::Ms kTunedInOver = 10000;
    // Tune-ins end before 10000, and the drop comes at 20000, so every listener is steady when it
    // happens.
    station.downFrom = 2 * kTunedInOver;
    station.downUntil = station.downFrom + settings.outageMs;
    std::uniform_int_distribution<SimClock::Ms> tuneIn(0, kTunedInOver - 1);
    std::vector<std::unique_ptr<Listener>> listeners;
    listeners.reserve(std::size_t(settings.listeners));
    for (int i = 0; i < settings.listeners; ++i) {
        listeners.push_back(std::make_unique<Listener>(clock, station, settings, timers, draw));
        clock.at(tuneIn(random), [listener = listeners.back().get()] { listener->player.play(); });
    }
    clock.at(station.downFrom, [&listeners] {
        for (const auto& listener : listeners)
            listener->player.drop();
    });
    // Stopping one millisecond short leaves the drop task unrun, so the snapshot holds only the
    // connects from tuning in.
    clock.runUntil(station.downFrom - 1);
    const std::vector<qint64> before = station.connectsPerSecond;

    // Long enough for the slowest schedule to bring everyone back.
    clock.runUntil(station.downUntil + 5 * 60000);

    OutageLoad load;
    const auto& perSecond = station.connectsPerSecond;
    const auto downSecond = std::size_t(station.downFrom / 1000);
    const auto backSecond = std::size_t(station.downUntil / 1000);
    for (std::size_t second = downSecond; second < perSecond.size(); ++second) {
        // Subtracting the snapshot leaves only connects made from the drop onward in each second.
        const qint64 connects = perSecond[second] - (second < before.size() ? before[second] : 0);
        load.connects += connects;
        // Seconds before the return count as during the outage: with the defaults, seconds 20 to
        // 79 are during and 80 onward are after.
        qint64& peak = second < backSecond ? load.peakSecondDuring : load.peakSecondAfter;
        peak = std::max(peak, connects);
    }
    load.peakShareAfter = double(load.peakSecondAfter) / settings.listeners;
    load.notBack = settings.listeners - station.listening;
    // lastBack is the latest audio start anywhere, so this is the time from the return until the
    // last listener heard audio.
    load.allBackAfterS = double(station.lastBack - station.downUntil) / 1000.0;
    return load;
}
