#include "platform/sql/HistorySchema.h"

QStringList historyMigration(int version)
{
    switch (version) {
    case 1:
        // Every track recorded, found by time; the id breaks ties between equal times.
        return {
            QStringLiteral("PRAGMA application_id = %1").arg(kHistoryApplicationId),
            QStringLiteral("CREATE TABLE plays (id INTEGER PRIMARY KEY, artist TEXT NOT NULL, "
                           "title TEXT NOT NULL, played_at INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX plays_by_time ON plays (played_at)"),
        };
    case 2:
        // Likes on their own, one per artist and title, so they outlive the trimmed or cleared
        // plays that they were given on.
        return {
            QStringLiteral("CREATE TABLE likes (id INTEGER PRIMARY KEY, artist TEXT NOT NULL, "
                           "title TEXT NOT NULL, first_heard INTEGER NOT NULL, "
                           "liked_at INTEGER NOT NULL, UNIQUE (artist, title))"),
        };
    default:
        return {};
    }
}
