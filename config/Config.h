#pragma once

#include <QString>
#include <QUrl>

// The station and product addresses. Compiled in; the command line may override them at start-up.
struct Config
{
    QString version;
    QString stationId;  // ten lower-case letters and digits
    QUrl streamURL;     // https://<station host>/<stationId>/listen
    QUrl statusURL;     // https://<station host>/stations/<stationId>/status
    QString siteURL;    // http://<host>, no path: appended to every share as text
    QUrl storeURL;      // http://<host>, no path
    QString shareHost;  // host of the web share page
    QUrl updateFeedURL; // the update feed (an appcast)
    // A sleep timer set from the start, in minutes (kSleepAfterMinutes); 0 for none.
    int sleepAfterMinutes = 0;

    static Config compiledIn();
};

// The longest sleep timer the command line sets, in minutes: a day.
inline constexpr int kLongestSleepAfterMinutes = 24 * 60;

// Whether the address is an absolute http or https one with a host: the only addresses the
// application accepts from outside, on its command line or from a feed.
bool isHttpURL(const QUrl& url);
// The same for a text, read strictly.
bool isHttpURL(const QString& text);
