/*
 * Turns a parsed feed into what the update dialog shows, or into a failure reason.
 */
#include "platform/update/UpdateCheck.h"

#include "platform/update/VersionCompare.h"

UpdateCheckResult evaluateAppcast(const AppcastParseResult& feed, const QString& currentVersion)
{
    if (!feed.error.isEmpty())
        return failedUpdateCheck(feed.error, currentVersion);
    // A feed read without error lists at least one version: parseAppcast refuses one without.
    const AppcastItem newest = newestItem(feed.items).value();
    // Equal versions count as up to date: newest 1.2 with 1.2 running gives UpToDate.
    if (compareVersions(newest.version, currentVersion) <= 0)
        return {UpdateCheckResult::Kind::UpToDate, currentVersion, {}, {}};
    return {UpdateCheckResult::Kind::NewerVersion, currentVersion, newest, {}};
}

UpdateCheckResult failedUpdateCheck(const QString& reason, const QString& currentVersion)
{
    // Failed carries the reason and an empty newest item.
    return {UpdateCheckResult::Kind::Failed, currentVersion, {}, reason};
}
