/*
 * Tests how XdgWorkspace finds an installed application's desktop entry by name, and how
 * xdgApplicationDirs builds its list of applications folders from the XDG environment variables.
 * Before each test, init makes a fresh temporary root and points XDG_DATA_HOME at root/home and
 * XDG_DATA_DIRS at root/sys1 then root/sys2, so only entries written under that root can be found.
 * findsApplications writes each row's files, looks up a name and compares the result with the
 * expected path under the root. applicationDirs sets both variables itself and compares the
 * returned folder list.
 */
#include "platform/xdg/XdgWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Files = QList<QPair<QString, QByteArray>>;

class XdgWorkspaceTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void findsApplications_data();
    void findsApplications();
    void applicationDirs_data();
    void applicationDirs();

  private:
    // Writes content to a file at relativePath under the temporary root, creating its folders
    // first; a failed mkpath or open records a test failure through QVERIFY.
    void write(const QString& relativePath, const QByteArray& content);

    // Replaced in every init, so no row sees files left by another; QTemporaryDir deletes its
    // folder by default when destroyed, so the previous root goes away on replacement.
    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {

// Builds a minimal Type=Application entry with the given Name; each line in extra must end in a
// newline, and extra comes after Exec so rows can add keys such as Hidden or NoDisplay.
QByteArray app(const QByteArray& name, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + extra;
}

} // namespace

void XdgWorkspaceTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Both variables are set before the test body constructs XdgWorkspace; sys1 comes before sys2,
    // and the "data dirs in their order" row relies on that.
    qputenv("XDG_DATA_HOME", m_root->filePath("home").toUtf8());
    qputenv("XDG_DATA_DIRS", (m_root->filePath("sys1") + ':' + m_root->filePath("sys2")).toUtf8());
}

void XdgWorkspaceTest::write(const QString& relativePath, const QByteArray& content)
{
    const QString path = m_root->filePath(relativePath);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void XdgWorkspaceTest::findsApplications_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the root, empty for none

    const QString home = "home/applications/";
    const QString sys1 = "sys1/applications/";
    const QString sys2 = "sys2/applications/";

    // A name matches the entry's Name value or its file name without the .desktop suffix, in any
    // case, but never a part of either or a localised Name[xx].
    QTest::newRow("by name, any case")
        << Files{{home + "org.example.Bird.desktop", app("TweetBot")}} << "tweetbot"
        << home + "org.example.Bird.desktop";
    QTest::newRow("by file name, any case")
        << Files{{sys1 + "Tweetbot.desktop", app("Bird Client")}} << "TWEETBOT"
        << sys1 + "Tweetbot.desktop";
    QTest::newRow("in a subfolder") << Files{{sys2 + "vendor/deep/bird.desktop", app("Bird")}}
                                    << "Bird" << sys2 + "vendor/deep/bird.desktop";
    // The id of an entry in a subfolder joins the folders and file name with dashes, so
    // vendor/bird.desktop has the id vendor-bird, and that id finds it although neither its Name
    // nor its file name matches.
    QTest::newRow("by its id in a subfolder") << Files{{sys2 + "vendor/bird.desktop", app("Other")}}
                                              << "vendor-bird" << sys2 + "vendor/bird.desktop";
    QTest::newRow("not shown in menus still counts")
        << Files{{sys1 + "bird.desktop", app("Bird", "NoDisplay=true\n")}} << "Bird"
        << sys1 + "bird.desktop";
    QTest::newRow("hidden is not installed")
        << Files{{sys1 + "bird.desktop", app("Bird", "Hidden=true\n")}} << "Bird"
        << "";
    // An entry in the user's folder with the same id and Hidden=true removes the system entry as
    // well, so the lookup finds nothing at all.
    QTest::newRow("a user's hidden entry removes the system one")
        << Files{{home + "bird.desktop", app("Bird", "Hidden=true\n")},
                 {sys1 + "bird.desktop", app("Bird")}}
        << "Bird"
        << "";
    // Shadowing compares ids, not paths: home's vendor-bird.desktop and sys1's vendor/bird.desktop
    // share the id vendor-bird.
    QTest::newRow("shadowing goes by id across subfolders")
        << Files{{home + "vendor-bird.desktop", app("Bird", "Hidden=true\n")},
                 {sys1 + "vendor/bird.desktop", app("Bird")}}
        << "Bird"
        << "";
    QTest::newRow("other ids are not shadowed")
        << Files{{home + "bird.desktop", app("Bird", "Hidden=true\n")},
                 {sys2 + "bird2.desktop", app("Bird")}}
        << "Bird" << sys2 + "bird2.desktop";
    QTest::newRow("the user's entry wins")
        << Files{{home + "bird.desktop", app("Bird")}, {sys1 + "bird.desktop", app("Bird")}}
        << "Bird" << home + "bird.desktop";
    // When entries with different ids both match, the one in the earlier folder of the search
    // order wins: sys1's b.desktop, because XDG_DATA_DIRS lists sys1 first.
    QTest::newRow("data dirs in their order")
        << Files{{sys2 + "a.desktop", app("Bird")}, {sys1 + "b.desktop", app("Bird")}} << "Bird"
        << sys1 + "b.desktop";
    QTest::newRow("not an application")
        << Files{{sys1 + "bird.desktop", "[Desktop Entry]\nType=Link\nName=Bird\nURL=x\n"}}
        << "Bird"
        << "";
    QTest::newRow("not a desktop file") << Files{{sys1 + "Bird.txt", app("Bird")}} << "Bird"
                                        << "";
    QTest::newRow("outside applications/") << Files{{"sys1/Bird.desktop", app("Bird")}} << "Bird"
                                           << "";
    QTest::newRow("part of a name is not the name")
        << Files{{sys1 + "bird.desktop", app("Tweetbot")}} << "Tweet"
        << "";
    QTest::newRow("a localised name is not the name")
        << Files{{sys1 + "x.desktop", app("Chirp", "Name[de]=Bird\n")}} << "Bird"
        << "";
    QTest::newRow("nothing installed") << Files{} << "Bird"
                                       << "";
    // An entry with an empty Name, saved under the file name ".desktop", must not be found by an
    // empty name.
    QTest::newRow("an empty name") << Files{{sys1 + ".desktop", app("")}} << ""
                                   << "";
}

void XdgWorkspaceTest::findsApplications()
{
    QFETCH(Files, files);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    for (const auto& [path, content] : files)
        write(path, content);

    // value_or turns "not found" into an empty string, so an empty expected value in the data
    // stands for no result.
    const std::optional<QString> found = XdgWorkspace().fullPathForApplication(name);
    QCOMPARE(found.value_or(QString()),
             expected.isEmpty() ? QString() : m_root->filePath(expected));
}

void XdgWorkspaceTest::applicationDirs_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("dataDirs");
    QTest::addColumn<QStringList>("expected");

    const QString home = QDir::homePath();
    // With both variables empty the defaults apply: ~/.local/share for the user, then
    // /usr/local/share and /usr/share.
    QTest::newRow("defaults") << QByteArray() << QByteArray()
                              << QStringList{home + "/.local/share/applications",
                                             "/usr/local/share/applications",
                                             "/usr/share/applications"};
    // Trailing slashes are dropped before applications is appended, so "/h/" gives
    // "/h/applications", not "/h//applications".
    QTest::newRow("set") << QByteArray("/h/") << QByteArray("/a:/b/")
                         << QStringList{"/h/applications", "/a/applications", "/b/applications"};
    // A relative XDG_DATA_HOME falls back to the default home folder. In XDG_DATA_DIRS, the
    // relative and empty entries are skipped while the absolute /b is kept, so the system defaults
    // are not used.
    QTest::newRow("relative paths are ignored")
        << QByteArray("rel") << QByteArray("rel2::/b")
        << QStringList{home + "/.local/share/applications", "/b/applications"};
    // A folder listed again, even one that first appeared as XDG_DATA_HOME, is kept only at its
    // first place.
    QTest::newRow("no duplicates") << QByteArray("/a") << QByteArray("/a:/b:/a")
                                   << QStringList{"/a/applications", "/b/applications"};
}

void XdgWorkspaceTest::applicationDirs()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, expected);
    // An empty value in the row sets the variable to an empty string, which the defaults row
    // expects to be treated like an unset one.
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    QCOMPARE(xdgApplicationDirs(), expected);
}

QTEST_GUILESS_MAIN(XdgWorkspaceTest)
#include "XdgWorkspaceTest.moc"
