// The update feed: the appcast parser on the whole input, and the version order on the versions it
// yields together with the input's first three lines read as versions.

#include "FuzzLaw.h"
#include "config/Config.h"
#include "platform/update/Appcast.h"
#include "platform/update/VersionCompare.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

void checkOrder(const QStringList& versions)
{
    // The order of every pair, compared both ways, then every triple read from the table.
    const qsizetype n = versions.size();
    QList<int> order(n * n);
    for (qsizetype a = 0; a < n; ++a) {
        for (qsizetype b = 0; b < n; ++b)
            order[a * n + b] = sign(compareVersions(versions.at(a), versions.at(b)));
    }
    for (qsizetype a = 0; a < n; ++a) {
        law(order[a * n + a] == 0, "version order is reflexive");
        for (qsizetype b = 0; b < n; ++b) {
            const int ab = order[a * n + b];
            law(ab == -order[b * n + a], "version order is antisymmetric");
            for (qsizetype c = 0; c < n; ++c) {
                const int bc = order[b * n + c];
                if (ab > 0 || bc > 0)
                    continue;
                const int ac = order[a * n + c];
                law(ab == 0 && bc == 0 ? ac == 0 : ac < 0, "version order is transitive");
            }
        }
    }
}

// What the browser would be handed: an absolute http or https address with a host.
bool readsAsWebAddress(const QUrl& link)
{
    const QByteArray encoded = link.toEncoded();
    const QUrl again(QString::fromLatin1(encoded), QUrl::StrictMode);
    const bool webScheme = encoded.startsWith("http://") || encoded.startsWith("https://");
    return webScheme && again.isValid() && !again.host().isEmpty() && again == link;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const AppcastParseResult feed = parseAppcast(input);
    law(feed.items.isEmpty() != feed.error.isEmpty(), "a feed yields items or an error, not both");

    QStringList versions = QString::fromUtf8(input).split(u'\n').mid(0, 3);
    for (const AppcastItem& item : feed.items) {
        law(!item.version.isEmpty(), "every item carries a version");
        for (const QUrl& link : {item.downloadPage, item.releaseNotesLink}) {
            if (isHttpURL(link))
                law(readsAsWebAddress(link), "a link that is not http or https is never offered");
        }
    }
    // The order laws look at every triple, so a few versions from the feed are enough.
    for (const AppcastItem& item : feed.items.mid(0, 6))
        versions.append(item.version);
    checkOrder(versions);

    if (const std::optional<AppcastItem> newest = newestItem(feed.items)) {
        for (const AppcastItem& item : feed.items)
            law(compareVersions(newest->version, item.version) >= 0,
                "the newest item is at least as new as every other");
    }
    return 0;
}
