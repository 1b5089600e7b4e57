#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The database file on disk, apart from what is in it.

// False when the file holds something, but not an SQLite database.
bool mayBeSqliteDatabase(const QString& path);

// Moves the database, with its write-ahead log and journal, to a name beside it that carries the
// time, and drops its shared-memory index. Returns the new name, or nothing when the move failed.
std::optional<QString> moveDatabaseAside(const QString& path, const QDateTime& now);
