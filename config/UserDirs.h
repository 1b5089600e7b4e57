#pragma once

#include <QString>

// Where the user's own files go, by the XDG Base Directory rules.

// What decides it: the variables and the home of the user's passwd entry.
struct UserDirsEnvironment
{
    QString home;       // HOME
    QString configHome; // XDG_CONFIG_HOME
    QString passwdHome; // the passwd entry's home directory
};

// HOME, or the passwd entry's home when HOME is unset or empty (as under some service managers
// and `env -i`), so that nothing is written under the root folder.
QString homeIn(const UserDirsEnvironment& environment);
// XDG_CONFIG_HOME when it is an absolute path, else the home's .config: the rules say a relative
// one is to be ignored, and it would put the settings under whatever folder Palmora started in.
QString configHomeIn(const UserDirsEnvironment& environment);

// The process's own.
UserDirsEnvironment processUserDirsEnvironment();
QString userConfigHome();

// Makes the folder and those above it as needed; empty when it is there, else why not, in one
// line ("could not make the folder …: Read-only file system").
QString makeFolder(const QString& path);
