#include "history/ShopLink.h"

#include <QUrlQuery>

QUrl trackShopURL(const QUrl& storeURL, const QString& artist, const QString& title)
{
    QUrl url = storeURL;
    url.setPath(QStringLiteral("/search"));
    QUrlQuery query;
    // Encoded in full: a '+', '&' or '#' in a title stays part of the words searched for.
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(
                                                (artist + QLatin1Char(' ') + title).trimmed())));
    url.setQuery(query);
    return url;
}
