#include "config/UserDirs.h"

#include <QDir>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

QString passwdHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

} // namespace

QString homeIn(const UserDirsEnvironment& environment)
{
    if (!environment.home.isEmpty())
        return environment.home;
    if (!environment.passwdHome.isEmpty())
        return environment.passwdHome;
    return QDir::rootPath();
}

QString configHomeIn(const UserDirsEnvironment& environment)
{
    if (QDir::isAbsolutePath(environment.configHome))
        return environment.configHome;
    return QDir(homeIn(environment)).filePath(QStringLiteral(".config"));
}

UserDirsEnvironment processUserDirsEnvironment()
{
    UserDirsEnvironment environment{
        qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"), {}};
    // Looked up only when it counts.
    if (environment.home.isEmpty())
        environment.passwdHome = passwdHome();
    return environment;
}

QString userConfigHome()
{
    return configHomeIn(processUserDirsEnvironment());
}

QString makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error)
        return {};
    return QStringLiteral("could not make the folder %1: %2")
        .arg(path, QString::fromLocal8Bit(error.message()));
}
