#pragma once

#include <QStringList>

// The history database's layout, by version. A file carries its version in PRAGMA user_version and
// our mark in PRAGMA application_id; an older file is brought up to date one step at a time.
inline constexpr int kHistorySchemaVersion = 2;
inline constexpr int kHistoryApplicationId = 0x506c6d61; // "Plma"

// The statements that bring a database of version - 1 to that version (1 to
// kHistorySchemaVersion), without the version mark itself.
QStringList historyMigration(int version);
