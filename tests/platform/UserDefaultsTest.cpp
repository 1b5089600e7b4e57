/*
 * Tests for SettingsUserDefaults, each working on a settings file inside a fresh temporary
 * directory. A registered default answers only while nothing is stored, a stored value wins and is
 * read back by a later instance on the same path, and registered values never reach the file.
 * Hand-edited boolean words, obstacles at the file's path that get moved aside, and saves that
 * cannot happen are each checked from the file system side. A blocked save must be reported
 * through onSaveFailed while the new value stays in memory.
 */
#include "platform/qt/SettingsUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class UserDefaultsTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void registeredValueIsSeen();
    void userValueWins();
    void registeredValuesAreNeverWritten();
    void readsTheXdgConfigDirectory();
    void readsBooleansAsPeopleWriteThem_data();
    void readsBooleansAsPeopleWriteThem();
    void whatIsNotAFileIsMovedAside_data();
    void whatIsNotAFileIsMovedAside();
    void aValueThatCannotBeSavedIsToldAndKept_data();
    void aValueThatCannotBeSavedIsToldAndKept();

  private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void write(const QString& file, const QByteArray& text);

    // Replaced before each test function and each data row, so no file survives from one case to
    // the next; QTemporaryDir removes the old directory when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void UserDefaultsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The file closes when out goes out of scope, so the text is complete on disk before the caller
// opens the settings.
void UserDefaultsTest::write(const QString& file, const QByteArray& text)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
}

void UserDefaultsTest::registeredValueIsSeen()
{
    SettingsUserDefaults defaults(path(QStringLiteral("seen.conf")));
    // Nothing registered and nothing stored: the value is invalid, not false.
    QVERIFY(!defaults.value(QStringLiteral("k")).isValid());
    defaults.registerDefaults({{QStringLiteral("k"), true}});
    QCOMPARE(defaults.boolValue(QStringLiteral("k")), true);
}

void UserDefaultsTest::userValueWins()
{
    const QString file = path(QStringLiteral("wins.conf"));
    {
        // Scoped so the first instance is gone before the second opens the same file, as across
        // two launches; the test depends on the value being on disk by then.
        SettingsUserDefaults earlierRun(file);
        earlierRun.setValue(QStringLiteral("k"), false);
    }
    SettingsUserDefaults defaults(file);
    defaults.registerDefaults({{QStringLiteral("k"), true}});
    QCOMPARE(defaults.boolValue(QStringLiteral("k")), false);
}

void UserDefaultsTest::registeredValuesAreNeverWritten()
{
    const QString file = path(QStringLiteral("unwritten.conf"));
    {
        SettingsUserDefaults defaults(file);
        defaults.registerDefaults({{QStringLiteral("k"), true}});
        defaults.setValue(QStringLiteral("other"), 1);
    }
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    QVERIFY(text.contains("other"));
    // The registered key must not appear as a key=value line, even though another key was saved in
    // the same session.
    QVERIFY(!text.contains("k="));
}

void UserDefaultsTest::readsTheXdgConfigDirectory()
{
    // The default constructor takes its path from XDG_CONFIG_HOME, so pointing it into the
    // temporary directory lets the test find the file it creates.
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("xdg")).toUtf8());
    {
        SettingsUserDefaults defaults;
        defaults.setValue(QStringLiteral("k"), 7);
    }
    QVERIFY(QFile::exists(path(QStringLiteral("xdg/palmora/palmora.conf"))));
}

void UserDefaultsTest::readsBooleansAsPeopleWriteThem_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("read");

    // Each recognised word is paired with the opposite registered default, so a pass proves the
    // word was read rather than the default kept; for example no with default true reads false.
    QTest::newRow("no") << QByteArray("no") << true << false;
    QTest::newRow("Off") << QByteArray("Off") << true << false;
    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("FALSE") << QByteArray("FALSE") << true << false;
    QTest::newRow("yes") << QByteArray("yes") << false << true;
    QTest::newRow("ON") << QByteArray("ON") << false << true;
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("True") << QByteArray("True") << false << true;
    // The surrounding quotes are removed before the word is judged, so this reads like the bare
    // no.
    QTest::newRow("quoted") << QByteArray("\"no\"") << true << false;
    // Unrecognised words, numbers other than 0 or 1, a comma list and an empty value all fall back
    // to the registered default, whichever way it points.
    QTest::newRow("something else keeps the default on") << QByteArray("maybe") << true << true;
    QTest::newRow("something else keeps the default off") << QByteArray("2") << false << false;
    QTest::newRow("a list keeps the default") << QByteArray("no, thanks") << true << true;
    QTest::newRow("empty keeps the default") << QByteArray("") << true << true;
}

void UserDefaultsTest::readsBooleansAsPeopleWriteThem()
{
    QFETCH(QByteArray, written);
    QFETCH(bool, registered);
    QFETCH(bool, read);

    const QString file = path(QStringLiteral("hand-edited.conf"));
    write(file, "[General]\nNotifyOnNewTrack=" + written + "\nVolume=0.5\n");
    SettingsUserDefaults defaults(file);
    defaults.registerDefaults(
        {{QStringLiteral("NotifyOnNewTrack"), registered}, {QStringLiteral("Volume"), 1.0}});
    QCOMPARE(defaults.boolValue(QStringLiteral("NotifyOnNewTrack")), read);
    // Only booleans are read as words.
    QCOMPARE(defaults.value(QStringLiteral("Volume")).toDouble(), 0.5);
}

void UserDefaultsTest::whatIsNotAFileIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder") << "folder";
    // A pipe would hold the launch until someone wrote to it.
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link";
}

void UserDefaultsTest::whatIsNotAFileIsMovedAside()
{
    QFETCH(QString, kind);

    const QString file = path(QStringLiteral("palmora.conf"));
    // The folder gets something inside it, so it cannot simply be removed and has to be renamed
    // out of the way.
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
    } else {
        // The pipe is made under a side name and then either renamed onto the settings path or
        // reached from it through a symbolic link, so the link case leaves a link whose target is
        // not a regular file.
        QCOMPARE(mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
        QVERIFY(kind == QLatin1String("link") ? QFile::link(path(QStringLiteral("fifo")), file)
                                              : QFile::rename(path(QStringLiteral("fifo")), file));
    }

    QString told;
    SettingsUserDefaults defaults(file);
    defaults.onSaveFailed([&](const QString& why) { told = why; });
    defaults.setValue(QStringLiteral("k"), 3);
    // No failure may be reported: the obstacle is moved aside and a regular file is written in its
    // place.
    QVERIFY2(told.isEmpty(), qPrintable(told));
    QVERIFY(QFileInfo(file).isFile());
    // QDir::System is needed for the pipe and the link to be listed at all; exactly one
    // moved-aside entry must remain.
    const QStringList aside = QDir(m_dir->path())
                                  .entryList({QStringLiteral("palmora.conf.not-a-file-*")},
                                             QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);

    SettingsUserDefaults nextRun(file);
    QCOMPARE(nextRun.value(QStringLiteral("k")).toInt(), 3);
}

void UserDefaultsTest::aValueThatCannotBeSavedIsToldAndKept_data()
{
    QTest::addColumn<QString>("blocker");

    // Things in the way that stop even root.
    QTest::newRow("the folder is a file") << "file";
    QTest::newRow("a folder is where the file goes, after the launch") << "folder";
}

void UserDefaultsTest::aValueThatCannotBeSavedIsToldAndKept()
{
    QFETCH(QString, blocker);

    // In the file case a plain file occupies the folder's path; in the folder case a directory is
    // made at the file's own path only after the constructor has run, so the instance starts with
    // no obstacle in view.
    const QString folder = path(QStringLiteral("palmora"));
    const QString file = folder + QStringLiteral("/palmora.conf");
    if (blocker == QLatin1String("file"))
        write(folder, "not a folder");
    SettingsUserDefaults defaults(file);
    if (blocker == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    defaults.registerDefaults({{QStringLiteral("NotifyOnNewTrack"), true}});

    QStringList told;
    defaults.onSaveFailed([&](const QString& why) { told << why; });
    defaults.setValue(QStringLiteral("NotifyOnNewTrack"), false);
    defaults.setValue(QStringLiteral("Volume"), 0.25);
    // Each failed save is reported on its own, one message per setValue.
    QCOMPARE(told.size(), 2);
    for (const QString& why : told) {
        // The message must name the path that blocks the save: the folder when a file stands in
        // for it, otherwise the settings file itself.
        QVERIFY2(why.contains(blocker == QLatin1String("file") ? folder : file), qPrintable(why));
        QVERIFY(!why.contains(u'\n'));
    }
    // Nothing lost for the run.
    QCOMPARE(defaults.boolValue(QStringLiteral("NotifyOnNewTrack")), false);
    QCOMPARE(defaults.value(QStringLiteral("Volume")).toDouble(), 0.25);
}

QTEST_GUILESS_MAIN(UserDefaultsTest)
#include "UserDefaultsTest.moc"
