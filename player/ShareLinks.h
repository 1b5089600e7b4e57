#pragma once

#include <QString>
#include <functional>
#include <optional>

// Percent-encodes the UTF-8 form of the text: the 20 characters  "#%/:<>?@[\]^`{|}&+ (space
// included) and every byte of a non-ASCII character become %XX with upper-case hex digits;
// everything else stays. Nothing when the text has no UTF-8 form (an unpaired surrogate).
std::optional<QString> percentEncodeShare(const QString& text);

// "Now Playing: <title> - <artist> on @palmora 🌴"
QString shareText(const QString& title, const QString& artist);

// The three ways to share one track, all built before one is chosen.
struct ShareLinks
{
    QString tweetbot;
    QString twitter;
    QString web;
};

// Nothing when a link cannot be formed: a text with no UTF-8 form, or a link that is not a valid
// URL (an ASCII control character passes the encoding unchanged, and no URL takes it).
std::optional<ShareLinks> buildShareLinks(const QString& title,
                                          const QString& artist,
                                          const QString& siteURL,
                                          const QString& shareHost);

// The application names looked up, in order of preference, for the app routes.
inline const char* const kTweetbotApp = "Tweetbot";
inline const char* const kTwitterApp = "Twitter";

// The link to open: the Tweetbot app's when it is installed, else the Twitter app's, else the web
// page's. The apps are asked about in that order, and no further than needed.
const QString& chooseShareLink(const ShareLinks& links,
                               const std::function<bool(const QString& application)>& installed);
