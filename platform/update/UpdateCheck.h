#pragma once

#include "platform/update/Appcast.h"

// What one update check found, ready to be shown.
struct UpdateCheckResult
{
    enum class Kind {
        UpToDate,
        NewerVersion,
        Failed,
    };

    Kind kind = Kind::Failed;
    QString currentVersion;
    AppcastItem newest; // the newer release, for NewerVersion
    QString reason;     // why the check failed, for Failed

    bool operator==(const UpdateCheckResult&) const = default;
};

// Compares the feed's newest release with the running version. The feed is as parseAppcast
// returns it: an error, or at least one item.
UpdateCheckResult evaluateAppcast(const AppcastParseResult& feed, const QString& currentVersion);

// A check that ended before there was a feed to read.
UpdateCheckResult failedUpdateCheck(const QString& reason, const QString& currentVersion);
