/*
 * Runs the separate crash helper program in a child process for each way of ending, waits for it,
 * and checks both how it died and the one report file it left under the state directory.
 * environment() points XDG_STATE_HOME into a temporary root made fresh by init(), reports() lists
 * what landed there, and runHelper() spawns and reaps the child. Two further cases check that a
 * clean exit writes no report yet leaves the directory made, and that a directory which cannot be
 * created makes start() fail.
 */
#include "platform/crash/SignalCrashReporter.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

class SignalCrashReporterTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void reportsTheCrash_data();
    void reportsTheCrash();
    void writesNothingWithoutACrash();
    void refusesADirectoryItCannotCreate();

  private:
    // How the child ended: signal is 0 unless it was killed by one, and exitCode stays -1 unless
    // it exited normally.
    struct Ending
    {
        pid_t pid = 0;
        bool signaled = false;
        int signal = 0;
        int exitCode = -1;
    };

    // Runs the helper with the given environment until it ends.
    static Ending runHelper(const QByteArray& mode, const QProcessEnvironment& environment);
    QProcessEnvironment environment() const;
    QStringList reports() const;

    std::unique_ptr<QTemporaryDir> m_root;
};

void SignalCrashReporterTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

QProcessEnvironment SignalCrashReporterTest::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", m_root->filePath("state"));
    return environment;
}

QStringList SignalCrashReporterTest::reports() const
{
    // Only regular files count, and a directory that does not exist gives an empty list.
    const QDir dir(m_root->filePath("state/palmora/crashes"));
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files))
        paths << dir.filePath(name);
    return paths;
}

SignalCrashReporterTest::Ending
SignalCrashReporterTest::runHelper(const QByteArray& mode, const QProcessEnvironment& environment)
{
    QByteArray program = CRASH_HELPER;
    std::vector<char*> argv{program.data(), const_cast<char*>(mode.constData()), nullptr};
    std::vector<QByteArray> entries;
    for (const QString& entry : environment.toStringList())
        entries.push_back(entry.toLocal8Bit());
    // envp points into the QByteArrays held by entries, so entries is filled completely first and
    // has to live until posix_spawn returns.
    std::vector<char*> envp;
    for (QByteArray& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    Ending ending;
    if (posix_spawn(&ending.pid, program.constData(), nullptr, nullptr, argv.data(), envp.data()) !=
        0)
        qFatal("cannot start %s", program.constData());
    int status = 0;
    // Polls every 10 ms instead of blocking, so a helper that hangs is killed and reaped after 30
    // seconds and the whole run stops with a message.
    QDeadlineTimer deadline(30000);
    while (waitpid(ending.pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            kill(ending.pid, SIGKILL);
            waitpid(ending.pid, &status, 0);
            qFatal("the helper hung in mode %s", mode.constData());
        }
        QTest::qSleep(10);
    }
    // WIFSIGNALED and WIFEXITED exclude each other, so exactly one of signal and exitCode carries
    // the outcome.
    ending.signaled = WIFSIGNALED(status);
    ending.signal = ending.signaled ? WTERMSIG(status) : 0;
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

void SignalCrashReporterTest::reportsTheCrash_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("function"); // a frame the backtrace must name

    // The SIGSEGV reasons end at 0x because the faulting address follows; the other reasons end in
    // a newline, so nothing may follow the number.
    QTest::newRow("segmentation fault")
        << QByteArray("segv") << SIGSEGV << QByteArray("Reason: signal SIGSEGV (11) at 0x")
        << QByteArray("crashHelperSegfault");
    QTest::newRow("abort") << QByteArray("abort") << SIGABRT
                           << QByteArray("Reason: signal SIGABRT (6)\n")
                           << QByteArray("crashHelperAbort");
    QTest::newRow("uncaught std::runtime_error")
        << QByteArray("throw") << SIGABRT
        << QByteArray("Reason: uncaught exception std::runtime_error: boom\n")
        << QByteArray("crashHelperThrow");
    QTest::newRow("uncaught int") << QByteArray("throw-int") << SIGABRT
                                  << QByteArray("Reason: uncaught exception int\n")
                                  << QByteArray("crashHelperThrowInt");
    QTest::newRow("stack overflow")
        << QByteArray("overflow") << SIGSEGV << QByteArray("Reason: signal SIGSEGV (11) at 0x")
        << QByteArray("crashHelperRecurse");
    QTest::newRow("floating-point exception")
        << QByteArray("fpe") << SIGFPE << QByteArray("Reason: signal SIGFPE (8)\n")
        << QByteArray("crashHelperRaise");
}

void SignalCrashReporterTest::reportsTheCrash()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, signal);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, function);

    const Ending ending = runHelper(mode, environment());
    // The child must still die by the original signal after writing its report; an exit code here
    // means it ended some other way.
    QVERIFY2(ending.signaled, qPrintable(QString("exit code %1").arg(ending.exitCode)));
    QCOMPARE(ending.signal, signal);

    const QStringList found = reports();
    QCOMPARE(found.size(), 1);
    QFile file(found.first());
    // The report may be read by its owner only.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray report = file.readAll();

    QVERIFY2(report.startsWith("Palmora crash report\nTime: 20"), report.constData());
    QVERIFY2(report.contains("\nVersion: 9.8.7-test\n"), report.constData());
    QVERIFY2(report.contains("\nProcess: " + QByteArray::number(ending.pid) + '\n'),
             report.constData());
    // trimmed drops the trailing newline so the reason is counted as text; it must appear exactly
    // once.
    QVERIFY2(report.count(reason.trimmed()) == 1, report.constData());
    if (mode.startsWith("throw"))
        QVERIFY2(!report.contains("SIGABRT"),
                 report.constData()); // the abort that follows is not a second tale
    const qsizetype trace = report.indexOf("\nBacktrace:\n");
    QVERIFY2(trace > 0, report.constData());
    // The function's name must come after the Backtrace header, not merely anywhere in the report.
    QVERIFY2(report.indexOf(function, trace) > trace, report.constData());
    QVERIFY2(report.endsWith("End of report\n"), report.constData());
}

void SignalCrashReporterTest::writesNothingWithoutACrash()
{
    // Also the default place: ~/.local/state when XDG_STATE_HOME is not set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With XDG_STATE_HOME removed and HOME pointed at the root, the default location is expected
    // under HOME/.local/state.
    environment.remove("XDG_STATE_HOME");
    environment.insert("HOME", m_root->path());

    const Ending ending = runHelper("exit", environment);
    QVERIFY(!ending.signaled);
    QCOMPARE(ending.exitCode, 0);
    const QFileInfo directory(m_root->filePath(".local/state/palmora/crashes"));
    QVERIFY(directory.isDir()); // made by start(), not by the handler
    // Others may neither list nor enter the crash directory.
    QCOMPARE(directory.permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    QCOMPARE(QDir(directory.filePath()).entryList(QDir::Files), QStringList());
}

void SignalCrashReporterTest::refusesADirectoryItCannotCreate()
{
    QFile blocker(m_root->filePath("state"));
    // Exit status 3 is what the helper returns when the first start() fails, so it never reaches
    // the segmentation fault.
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the directory would go

    const Ending ending = runHelper("segv", environment());
    QVERIFY(!ending.signaled);
    QCOMPARE(ending.exitCode, 3);
}

QTEST_GUILESS_MAIN(SignalCrashReporterTest)
#include "SignalCrashReporterTest.moc"
