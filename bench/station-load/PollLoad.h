#pragma once

#include <QtGlobal>
#include <vector>

// The status page's load from many listeners, each polling it through the product's NowPlaying
// on simulated time, against a page that changes its document with the song every few minutes;
// each song change reaches each listener inside the stream as well, a moment apart.
struct PollLoadSettings
{
    int listeners = 100000;
    // Whether the page answers a request that sends its validators back "304 Not Modified".
    bool conditional = true;
    qint64 songMs = 180000;
    // How long after the change the stream's title reaches a listener: within one metadata
    // interval (16,000 bytes, Icecast's default, is a second of a 128 kbit/s stream).
    qint64 titleSpreadMs = 1000;
    // Measured over this many songs, after the first.
    int songsMeasured = 1;
    quint64 seed = 1;
};

struct PollLoad
{
    double requestsPerSecond = 0;
    qint64 peakSecondRequests = 0;
    double responseBytesPerSecond = 0; // heads and bodies, as the page sends them
    double bodyBytesPerSecond = 0;
    qint64 unchangedAnswers = 0;
    qint64 answers = 0;
};

PollLoad simulatePolls(const PollLoadSettings& settings);
