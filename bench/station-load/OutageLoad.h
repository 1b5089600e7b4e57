#pragma once

#include <QtGlobal>
#include <functional>

// The stream's load on a station that goes away for a while and comes back, from many listeners
// each brought back by the product's Reconnector (and its Backoff) on simulated time.
struct OutageLoadSettings
{
    int listeners = 100000;
    qint64 outageMs = 60000;
    // How soon a connection to a station that is gone is refused, and how soon one to a station
    // that is back gives its first audio.
    qint64 refusedAfterMs = 20;
    qint64 firstAudioAfterMs = 300;
    // The draw each wait is made from, given a uniform one in [0, 1): the product's own is the
    // uniform draw itself.
    std::function<double(double)> draw = [](double uniform) { return uniform; };
    quint64 seed = 1;
};

struct OutageLoad
{
    qint64 peakSecondDuring = 0; // connects in the busiest second while the station was away
    qint64 peakSecondAfter = 0;  // ... after it came back
    double peakShareAfter = 0;   // that, as a share of the listeners
    double allBackAfterS = 0;    // from the return until the last listener hears it again
    qint64 connects = 0;         // every connect, from the drop until all are back
    int notBack = 0;             // listeners still without audio when the simulation ended
};

OutageLoad simulateOutage(const OutageLoadSettings& settings);
