/*
 * Tests the XDG autostart support: quoting a program path into a Desktop Entry Exec argument,
 * writing and removing the autostart entry, deciding when that entry counts as on, and finding the
 * autostart folder from XDG_CONFIG_HOME. init gives each test a fresh temporary folder, and
 * XdgAutostart is pointed at that folder or a path inside it. The local readBack undoes the Exec
 * quoting, so each row can check that the quoting round-trips to the original path.
 * desktop-file-validate then checks that the file actually written is valid.
 */
#include "platform/xdg/AutostartEntry.h"
#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class AutostartTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void execArgument_data();
    void execArgument();
    void installedProgramIsStartedByName();
    void entryIsValidAndStartsThatPath_data();
    void entryIsValidAndStartsThatPath();
    void enableWritesTheEntryAndDisableRemovesIt();
    void hiddenEntryCountsAsOff();
    void pipeAtTheEntryCountsAsOff();
    void failureToWriteIsSaidAndNothingIsLeft();
    void folderFollowsTheEnvironment_data();
    void folderFollowsTheEnvironment();

  private:
    QString readEntry(const XdgAutostart& autostart);

    // Replaced in each init, so every test starts with an empty folder, and the previous one goes
    // away with the old QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_config;
};

namespace {

// The Exec value's one argument read back by the Desktop Entry rules: the string escapes first,
// then the quoting, then "%%".
QString readBack(const QString& exec)
{
    // First pass: a backslash before n or t becomes a newline or a tab, and any other escaped
    // character stands for itself. A lone backslash at the very end is kept.
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size()) {
            const QChar next = exec[++i];
            value += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            value += exec[i];
        }
    }
    // The size check stops a lone double quote, which both starts and ends the string, from being
    // read as an empty quoted argument.
    if (value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2) {
        QString inner;
        // Inside the quotes a backslash is dropped and the next character is taken literally. The
        // exception is a backslash just before the closing quote, which is kept.
        for (qsizetype i = 1; i + 1 < value.size(); ++i) {
            if (value[i] == u'\\' && i + 2 < value.size())
                ++i;
            inner += value[i];
        }
        value = inner;
    }
    return value.replace(QLatin1String("%%"), QLatin1String("%"));
}

QString execValue(const QString& entry)
{
    // Returns the first line that starts with "Exec=", without the key. An entry with no such line
    // gives an empty string.
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    return {};
}

} // namespace

void AutostartTest::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
}

QString AutostartTest::readEntry(const XdgAutostart& autostart)
{
    // A file that cannot be opened reads as empty, so a missing entry and an empty one look the
    // same to the tests.
    QFile file(autostart.entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AutostartTest::execArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/opt/palmora/bin/palmora"
                           << "/opt/palmora/bin/palmora";
    QTest::newRow("space") << "/home/ann/My Apps/palmora"
                           << "\"/home/ann/My Apps/palmora\"";
    // The stored Exec text holds two backslashes before $. readBack's string pass leaves one, and
    // its quote pass drops that one and keeps $, so the path comes back unchanged.
    QTest::newRow("dollar") << "/home/ann/$HOME/palmora"
                            << "\"/home/ann/\\\\$HOME/palmora\"";
    // One backslash in the path becomes four in the Exec text. The string pass halves them to two,
    // and the quote pass halves them to one.
    QTest::newRow("backslash") << "/home/ann/a\\b/palmora"
                               << "\"/home/ann/a\\\\\\\\b/palmora\"";
    QTest::newRow("double quote") << "/home/ann/\"x\"/palmora"
                                  << "\"/home/ann/\\\\\"x\\\\\"/palmora\"";
    QTest::newRow("backtick") << "/home/ann/`id`/palmora"
                              << "\"/home/ann/\\\\`id\\\\`/palmora\"";
    QTest::newRow("single quote and parentheses") << "/home/ann/Ann's (copy)/palmora"
                                                  << "\"/home/ann/Ann's (copy)/palmora\"";
    QTest::newRow("shell characters") << "/tmp/a;b&c|d<e>f*g?h#i~j/palmora"
                                      << "\"/tmp/a;b&c|d<e>f*g?h#i~j/palmora\"";
    // Outside quotes a percent is only doubled, so it reads back as a literal percent rather than
    // as a field code like %u.
    QTest::newRow("percent, unquoted") << "/opt/100%/palmora"
                                       << "/opt/100%%/palmora";
    QTest::newRow("percent, quoted") << "/opt/100 %u/palmora"
                                     << "\"/opt/100 %%u/palmora\"";
    // Tab and newline are written as the string escapes \t and \n. With no other special character
    // in this path, they alone make the argument quoted.
    QTest::newRow("tab and newline") << "/tmp/a\tb\nc/palmora"
                                     << "\"/tmp/a\\tb\\nc/palmora\"";
    // Non-ASCII letters need neither quoting nor escaping.
    QTest::newRow("non-ASCII") << "/home/zoë/Müsik/palmora"
                               << "/home/zoë/Müsik/palmora";
}

void AutostartTest::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(::execArgument(path), exec);
    // The test checks both the exact text and that readBack recovers the path, so a quoting that
    // differs in text fails even if it reads back correctly.
    QCOMPARE(readBack(exec), path);
}

void AutostartTest::installedProgramIsStartedByName()
{
    // A program under /usr/bin is started by its bare name, while a path under /usr/local/bin is
    // kept whole.
    QCOMPARE(execLineFor(QStringLiteral("/usr/bin/palmora")), QStringLiteral("palmora"));
    QCOMPARE(execLineFor(QStringLiteral("/usr/local/bin/palmora")),
             QStringLiteral("/usr/local/bin/palmora"));
}

void AutostartTest::entryIsValidAndStartsThatPath_data()
{
    // Reuses execArgument's rows; only the path column is fetched here.
    execArgument_data();
}

void AutostartTest::entryIsValidAndStartsThatPath()
{
    QFETCH(QString, path);
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping it.
    if (validator.isEmpty())
        QFAIL("desktop-file-validate is not installed (scripts/install-deps installs it)");

    XdgAutostart autostart(m_config->filePath(QStringLiteral("autostart")), path);
    QString error;
    QVERIFY2(autostart.setEnabled(true, error), qPrintable(error));
    QProcess validate;
    validate.start(validator, {autostart.entryPath()});
    QVERIFY(validate.waitForFinished());
    const QString output = QString::fromUtf8(validate.readAll());
    // Passing needs both a zero exit code and no "error" in the output. On failure the message
    // shows the validator's output followed by the entry text.
    QVERIFY2(validate.exitCode() == 0 && !output.contains(QLatin1String("error")),
             qPrintable(output + readEntry(autostart)));
    // The path must also round-trip through the file actually written, not only through
    // execArgument.
    QCOMPARE(readBack(execValue(readEntry(autostart))), path);
}

void AutostartTest::enableWritesTheEntryAndDisableRemovesIt()
{
    XdgAutostart autostart(m_config->filePath(QStringLiteral("autostart")),
                           QStringLiteral("/opt/palmora/palmora"));
    // Construction writes nothing: the folder does not exist yet, so the entry counts as off.
    QVERIFY(!autostart.isEnabled());
    QCOMPARE(QFileInfo(autostart.entryPath()).fileName(),
             QStringLiteral("fm.palmora.Palmora.desktop"));

    QString error;
    QVERIFY(autostart.setEnabled(true, error)); // the folder is made
    QVERIFY(autostart.isEnabled());
    const DesktopEntry entry = parseDesktopEntry(readEntry(autostart));
    QCOMPARE(entry.name, QStringLiteral("Palmora"));
    QVERIFY(isInstalledApplication(entry));
    QVERIFY(autostart.setEnabled(true, error)); // again: the same file, replaced whole
    // Enabling twice must leave exactly one file in the folder.
    QCOMPARE(QDir(m_config->filePath(QStringLiteral("autostart"))).entryList(QDir::Files).size(),
             1);

    QVERIFY(autostart.setEnabled(false, error));
    QVERIFY(!QFile::exists(autostart.entryPath()));
    QVERIFY(!autostart.isEnabled());
    QVERIFY(autostart.setEnabled(false, error)); // already off
    // Disabling an entry that is already off counts as success and leaves the error text empty.
    QVERIFY(error.isEmpty());
}

void AutostartTest::hiddenEntryCountsAsOff()
{
    // Here the temporary folder itself is the autostart folder, so the entry can be written by
    // hand before any enabling.
    XdgAutostart autostart(m_config->path(), QStringLiteral("/opt/palmora/palmora"));
    QFile file(autostart.entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Palmora\nExec=palmora\nHidden=true\n");
    file.close();
    // An existing entry with Hidden=true counts as off. Enabling rewrites it, and then it counts
    // as on.
    QVERIFY(!autostart.isEnabled());

    QString error;
    QVERIFY(autostart.setEnabled(true, error));
    QVERIFY(autostart.isEnabled());
}

void AutostartTest::pipeAtTheEntryCountsAsOff()
{
    XdgAutostart autostart(m_config->path(), QStringLiteral("/opt/palmora/palmora"));
    // mkfifo returns 0 on success. Opening a FIFO for reading waits for a writer, so this places
    // exactly that kind of object at the entry path.
    QCOMPARE(mkfifo(QFile::encodeName(autostart.entryPath()).constData(), 0600), 0);
    QVERIFY(!autostart.isEnabled()); // at once, not once someone writes to the pipe
}

void AutostartTest::failureToWriteIsSaidAndNothingIsLeft()
{
    // The autostart "folder" is a file: nothing can be written below it (even as root).
    const QString blocked = m_config->filePath(QStringLiteral("autostart"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    XdgAutostart autostart(blocked, QStringLiteral("/opt/palmora/palmora"));
    QString error;
    // Enabling must fail, report the blocked path on a single line, and leave the entry counting
    // as off.
    QVERIFY(!autostart.setEnabled(true, error));
    QVERIFY2(error.contains(blocked), qPrintable(error));
    QVERIFY(!error.contains(u'\n'));
    QVERIFY(!autostart.isEnabled());
    // The config folder must hold only the blocking file, so the failed write may leave no
    // temporary or partial file beside it.
    QCOMPARE(QDir(m_config->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("autostart")});
}

void AutostartTest::folderFollowsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");

    const QString home = QDir::homePath();
    QTest::newRow("set") << QByteArray("/tmp/cfg") << "/tmp/cfg/autostart";
    QTest::newRow("unset") << QByteArray() << home + "/.config/autostart";
    // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to the home folder's
    // .config/autostart, just as when the variable is unset.
    QTest::newRow("relative, so ignored") << QByteArray("cfg") << home + "/.config/autostart";
}

void AutostartTest::folderFollowsTheEnvironment()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    // The old value is restored before the comparison. A failing QCOMPARE returns from the slot
    // and would otherwise leave the variable changed for the later rows.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
    const QString directory = xdgAutostartDirectory();
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(directory, expected);
}

QTEST_GUILESS_MAIN(AutostartTest)
#include "AutostartTest.moc"
