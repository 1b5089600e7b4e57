#pragma once

#include <QString>

// One argument as written in a desktop entry's Exec value: quoted where it holds a reserved
// character, with the quoting escapes, "%%" for a literal "%", and the escapes of string values
// on top (so a literal backslash in a quoted argument is written as four).
QString execArgument(const QString& argument);

// The Exec value that starts the program at `binaryPath`: the installed program by its name, any
// other by its absolute path.
QString execLineFor(const QString& binaryPath);

// The text of the desktop entry that starts the application at login with `exec` as its Exec
// value (already escaped).
QString autostartEntryText(const QString& exec);
