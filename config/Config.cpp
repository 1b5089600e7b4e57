#include "config/Config.h"

#include "config/BuildConfig.h"

Config Config::compiledIn()
{
    const QString host = QStringLiteral(PALMORA_STATION_HOST);
    const QString id = QStringLiteral(PALMORA_STATION_ID);
    Config config;
    config.version = QStringLiteral(PALMORA_VERSION);
    config.stationId = id;
    config.streamURL = QUrl(QStringLiteral("https://%1/%2/listen").arg(host, id));
    config.statusURL = QUrl(QStringLiteral("https://%1/stations/%2/status").arg(host, id));
    config.siteURL = QStringLiteral("http://" PALMORA_SITE_HOST);
    config.storeURL = QUrl(QStringLiteral("http://" PALMORA_STORE_HOST));
    config.shareHost = QStringLiteral(PALMORA_SHARE_HOST);
    config.updateFeedURL = QUrl(QStringLiteral(PALMORA_UPDATE_FEED_URL));
    return config;
}

bool isHttpURL(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isHttpURL(const QString& text)
{
    return isHttpURL(QUrl(text, QUrl::StrictMode));
}
