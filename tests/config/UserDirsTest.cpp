#include "config/UserDirs.h"

#include <QTest>

class UserDirsTest : public QObject
{
    Q_OBJECT

  private slots:
    void configHome_data();
    void configHome();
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

QTEST_GUILESS_MAIN(UserDirsTest)
#include "UserDirsTest.moc"
