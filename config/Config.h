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

    static Config compiledIn();
};

// Whether the text is an absolute http or https address with a host: the only addresses
// Palmora accepts from outside.
bool isHttpURL(const QString& text);
