/*
 * Drives pulseSocketPaths through a table. Each row gives the server setting, a runtime path and
 * an XDG runtime folder as strings, with empty meaning unset, and the exact list of local socket
 * paths expected back, in order. The rows show that a non-empty server setting wins over both
 * folders, and that the runtime path wins over the XDG folder.
 */
#include "platform/pulse/PulseSocketPaths.h"

#include <QTest>

// Where the sound server's socket is looked for, from the variables libpulse reads.
class PulseSocketPathsTest : public QObject
{
    Q_OBJECT

  private slots:
    void findsTheSocket_data();
    void findsTheSocket();
};

void PulseSocketPathsTest::findsTheSocket_data()
{
    QTest::addColumn<QString>("pulseServer");
    QTest::addColumn<QString>("runtimePath");
    QTest::addColumn<QString>("xdgRuntimeDir");
    QTest::addColumn<QStringList>("expected");

    // The XDG folder gets pulse/native appended, while the runtime path in the next row gets only
    // native: /tmp/pa becomes /tmp/pa/native.
    QTest::newRow("the session's runtime folder")
        << ""
        << ""
        << "/run/user/1000" << QStringList{"/run/user/1000/pulse/native"};
    QTest::newRow("PULSE_RUNTIME_PATH before it")
        << ""
        << "/tmp/pa"
        << "/run/user/1000" << QStringList{"/tmp/pa/native"};
    QTest::newRow("PULSE_SERVER before both")
        << "unix:/srv/pulse/native"
        << "/tmp/pa"
        << "/run/user/1000" << QStringList{"/srv/pulse/native"};
    QTest::newRow("a bare path") << "/srv/pulse/native"
                                 << ""
                                 << "" << QStringList{"/srv/pulse/native"};
    // Traced: the tcp entry and the bare host6 are dropped, and the braced prefix before unix: is
    // stripped. The doubled space is skipped, /b/./native is normalised to /b/native, and the
    // second /a/native is not listed again.
    QTest::newRow("a list, remote entries left out")
        << "tcp:studio:4713 {0123abcd}unix:/a/native  /b/./native host6 /a/native"
        << ""
        << "" << QStringList{"/a/native", "/b/native"};
    // A server setting with no local entry gives nothing, and does not fall back to the runtime
    // folder that is also given.
    QTest::newRow("only a remote server") << "tcp:10.0.0.2"
                                          << ""
                                          << "/run/user/1000" << QStringList{};
    QTest::newRow("an unclosed machine id") << "{0123unix:/a/native"
                                            << ""
                                            << "" << QStringList{};
    // Folders that are not absolute give no path.
    QTest::newRow("relative folders are not libpulse's") << ""
                                                         << "pa"
                                                         << "run/user" << QStringList{};
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << QStringList{};
}

void PulseSocketPathsTest::findsTheSocket()
{
    QFETCH(QString, pulseServer);
    QFETCH(QString, runtimePath);
    QFETCH(QString, xdgRuntimeDir);
    QFETCH(QStringList, expected);
    QCOMPARE(pulseSocketPaths(pulseServer, runtimePath, xdgRuntimeDir), expected);
}

QTEST_GUILESS_MAIN(PulseSocketPathsTest)
#include "PulseSocketPathsTest.moc"
