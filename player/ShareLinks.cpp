/*
 * Builds the three share links for a track. shareText makes the message and percentEncodeShare
 * encodes it. buildShareLinks returns the links only when each one is a valid URL, and
 * chooseShareLink then picks one by which apps are installed.
 */
#include "player/ShareLinks.h"

#include <QUrl>
#include <algorithm>

namespace {

const QByteArray kAlwaysEncoded = QByteArrayLiteral(" \"#%/:<>?@[\\]^`{|}&+");

bool hasUtf8Form(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            // A high surrogate must be followed by a low one; an unpaired half in either place has
            // no UTF-8 form.
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

bool isValidLink(const QString& link)
{
    const bool hasControl = std::any_of(link.cbegin(), link.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
    // Control characters are checked separately, because the encoding leaves them unchanged.
    return !hasControl && QUrl(link, QUrl::StrictMode).isValid();
}

} // namespace

std::optional<QString> percentEncodeShare(const QString& text)
{
    if (!hasUtf8Form(text))
        return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        // Every byte of a multi-byte character is 0x80 or above, so all of them are escaped. For
        // example "a b&é" gives "a%20b%26%C3%A9": é is C3 A9 in UTF-8, and 0xC3 splits into the
        // hex digits C and 3.
        if (byte < 0x80 && !kAlwaysEncoded.contains(ch)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return QString::fromLatin1(out);
}

QString shareText(const QString& title, const QString& artist)
{
    return QStringLiteral("Now Playing: ") + title + QStringLiteral(" - ") + artist +
           QStringLiteral(" on @palmora ") + QString::fromUtf8("\xF0\x9F\x8C\xB4");
}

std::optional<ShareLinks> buildShareLinks(const QString& title,
                                          const QString& artist,
                                          const QString& siteURL,
                                          const QString& shareHost)
{
    const QString text = shareText(title, artist);
    // The app links carry the text and the site in one message; the web link passes them as
    // separate text and url parameters.
    const auto withLink = percentEncodeShare(text + QLatin1Char(' ') + siteURL);
    const auto alone = percentEncodeShare(text);
    const auto site = percentEncodeShare(siteURL);
    if (!withLink || !alone || !site)
        return std::nullopt;

    ShareLinks links{
        QStringLiteral("tweetbot:///post?text=") + *withLink,
        QStringLiteral("twitter:///post?message=") + *withLink,
        QStringLiteral("https://") + shareHost + QStringLiteral("/share?text=") + *alone +
            QStringLiteral("&url=") + *site,
    };
    if (!isValidLink(links.tweetbot) || !isValidLink(links.twitter) || !isValidLink(links.web))
        return std::nullopt;
    return links;
}

const QString& chooseShareLink(const ShareLinks& links,
                               const std::function<bool(const QString& application)>& installed)
{
    if (installed(QString::fromLatin1(kTweetbotApp)))
        return links.tweetbot;
    if (installed(QString::fromLatin1(kTwitterApp)))
        return links.twitter;
    return links.web;
}
