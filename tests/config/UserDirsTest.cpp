#include "config/UserDirs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

class UserDirsTest : public QObject
{
    Q_OBJECT

  private slots:
    void configHome_data();
    void configHome();
    void withoutHomeTheProcessUsesItsPasswdEntry();
};

void UserDirsTest::configHome_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("passwdHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("XDG_CONFIG_HOME") << "/home/ann"
                                     << "/tmp/cfg"
                                     << "/home/ann"
                                     << "/tmp/cfg";
    QTest::newRow("unset") << "/home/ann"
                           << ""
                           << "/home/ann"
                           << "/home/ann/.config";
    QTest::newRow("relative, so ignored") << "/home/ann"
                                          << "cfg"
                                          << "/home/ann"
                                          << "/home/ann/.config";
    QTest::newRow("dot, so ignored") << "/home/ann"
                                     << "./cfg"
                                     << "/home/ann"
                                     << "/home/ann/.config";
    QTest::newRow("no HOME: the passwd entry's") << ""
                                                 << ""
                                                 << "/var/lib/ann"
                                                 << "/var/lib/ann/.config";
    QTest::newRow("no HOME, XDG_CONFIG_HOME set") << ""
                                                  << "/tmp/cfg"
                                                  << "/var/lib/ann"
                                                  << "/tmp/cfg";
    QTest::newRow("HOME wins over the passwd entry") << "/home/other"
                                                     << ""
                                                     << "/home/ann"
                                                     << "/home/other/.config";
}

void UserDirsTest::configHome()
{
    QFETCH(QString, home);
    QFETCH(QString, configHome);
    QFETCH(QString, passwdHome);
    QFETCH(QString, expected);
    QCOMPARE(configHomeIn({home, configHome, passwdHome}), expected);
}

void UserDirsTest::withoutHomeTheProcessUsesItsPasswdEntry()
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    const QString found = userConfigHome();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", configHome);

    const passwd* entry = getpwuid(getuid());
    QVERIFY(entry && entry->pw_dir);
    QCOMPARE(found, QDir(QFile::decodeName(entry->pw_dir)).filePath(QStringLiteral(".config")));
}

QTEST_GUILESS_MAIN(UserDirsTest)
#include "UserDirsTest.moc"
