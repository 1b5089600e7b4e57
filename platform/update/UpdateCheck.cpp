#include "platform/update/UpdateCheck.h"

#include "platform/update/VersionCompare.h"

UpdateCheckResult evaluateAppcast(const AppcastParseResult& feed, const QString& currentVersion)
{
    if (!feed.error.isEmpty())
        return failedUpdateCheck(feed.error, currentVersion);
    const std::optional<AppcastItem> newest = newestItem(feed.items);
    if (!newest)
        return failedUpdateCheck(QStringLiteral("the feed lists no versions"), currentVersion);
    if (compareVersions(newest->version, currentVersion) <= 0)
        return {UpdateCheckResult::Kind::UpToDate, currentVersion, {}, {}};
    return {UpdateCheckResult::Kind::NewerVersion, currentVersion, *newest, {}};
}

UpdateCheckResult failedUpdateCheck(const QString& reason, const QString& currentVersion)
{
    return {UpdateCheckResult::Kind::Failed, currentVersion, {}, reason};
}
