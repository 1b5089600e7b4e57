/*
 * Runs the history store against files and folders that go wrong. Damaged or foreign files must be
 * renamed aside with one stderr line, and the store starts fresh. Refusing disks must emit
 * savingStopped once, print one line and leave the old file untouched. A file locked by an sqlite3
 * shell must hold back writes but not reads until the lock is gone. Each row gets its own
 * temporary folder from init(). For root, initTestCase() sets up a private mount namespace, and
 * the read-only and full-disk rows depend on it.
 */
#include "HistoryFixture.h"
#include "OutputCapture.h"
#include "platform/sql/SqlHistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// An sqlite3 shell holding the write lock on a file, as a listener looking into it might.
class LockingShell
{
  public:
    // Starts the shell on the file and opens a write transaction; the echoed marker shows the
    // BEGIN has gone through before the test goes on.
    explicit LockingShell(const QString& path)
    {
        m_shell.start(QStringLiteral("sqlite3"), {path});
        m_shell.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n");
        QByteArray said;
        // Each wait gives the shell up to five seconds; if it never starts or never answers, the
        // loop ends without the marker.
        while (!said.contains("locked\n") && m_shell.waitForReadyRead(5000))
            said += m_shell.readAllStandardOutput();
        // Stays false when the sqlite3 shell could not be run or could not take the lock, which
        // the test checks with holdsTheLock().
        m_locked = said.contains("locked\n");
    }
    ~LockingShell() { release(); }
    bool holdsTheLock() const { return m_locked; }
    // Also called by the destructor, so a test that fails early still lets the lock go; it does
    // nothing once the shell has exited.
    void release()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        // COMMIT ends the transaction and so drops the lock; closing the write channel lets the
        // shell see the end of its input and exit.
        m_shell.write("COMMIT;\n.quit\n");
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(5000);
    }

  private:
    QProcess m_shell;
    bool m_locked = false;
};

enum class Refusal {
    ReadOnlyFolder,
    FullDisk,
    NewerVersion,
    FolderCannotBeMade,
};

enum class Damage {
    TextFile,
    ForeignDatabase,
    DamagedPages,
    DamagedHeader,
};

} // namespace

Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(Damage)

// The history's file when it is not what it should be: damaged or foreign, on a disk that refuses
// writes, or locked by another program. The listener learns, and nothing else is lost.
class HistoryFaultsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void stopsSavingWhereTheDiskRefuses_data();
    void stopsSavingWhereTheDiskRefuses();
    void lockedFileDelaysWrites_data();
    void lockedFileDelaysWrites();

  private:
    // The store's clock is fixed at kNow, so the name a damaged file is moved to and every trim
    // are predictable.
    std::unique_ptr<SqlHistoryStore> openStore()
    {
        return std::make_unique<SqlHistoryStore>(m_path, [] { return kNow; });
    }
    // Whether a folder can be made read-only, or a full disk made, for this process: by its
    // permissions for a user, by mounts of its own for root.
    bool mountsOfOurOwn() const { return m_mounts; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    bool m_mounts = false;
};

void HistoryFaultsTest::initTestCase()
{
    // Root is not held back by a folder's permissions, but may mount a read-only or a small file
    // system in a mount namespace of this process's own.
    if (geteuid() == 0)
        m_mounts = unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void HistoryFaultsTest::init()
{
    // A fresh folder for each row; the store's own subfolder does not exist yet, and tests that
    // need it beforehand make it with mkpath.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("fm.palmora.Palmora/history.sqlite"));
}

void HistoryFaultsTest::damagedFileIsMovedAside_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("a text file") << Damage::TextFile;
    QTest::newRow("another program's database") << Damage::ForeignDatabase;
    QTest::newRow("damaged pages") << Damage::DamagedPages;
    QTest::newRow("damaged header") << Damage::DamagedHeader;
}

void HistoryFaultsTest::damagedFileIsMovedAside()
{
    QFETCH(Damage, damage);

    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    if (damage == Damage::TextFile) {
        QFile text(m_path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("artist,title\nKali,Palms\n");
    } else if (damage == Damage::ForeignDatabase) {
        // A valid SQLite file whose tables are not the store's, made over a separate connection.
        runSql(m_path, {QStringLiteral("CREATE TABLE notes (body TEXT)"),
                        QStringLiteral("INSERT INTO notes VALUES ('mine')")});
    } else {
        {
            // The store is closed at the end of this block, so its file is complete on disk before
            // bytes are overwritten.
            auto store = openStore();
            for (int i = 0; i < 300; ++i)
                store->record(track(QStringLiteral("Artist %1").arg(i), QStringLiteral("Song"),
                                    kNow.addSecs(-i)));
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The header row keeps the first 16 bytes, so the file still opens as SQLite, and spoils
        // 80 bytes after them. The pages row keeps the first 4096 bytes and overwrites 8192 bytes
        // after them among the 300 entries' pages.
        file.seek(damage == Damage::DamagedHeader ? 16 : 4096);
        file.write(QByteArray(damage == Damage::DamagedHeader ? 80 : 8192, '\xa5'));
    }
    // Taken before the store opens the file, to prove the moved file was renamed and not changed.
    const QByteArray before = contents(m_path);

    // Captures only what is written while the damaged file is found and the first record is made.
    OutputCapture stderrCapture(STDERR_FILENO);
    auto store = openStore();
    store->record(track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow));
    const Page fresh = page(*store);
    const QStringList lines = stderrCapture.lines();

    QCOMPARE(tracks(fresh.entries), QList<PlayedTrack>{track("Kali", "Palms", kNow)});
    QVERIFY(store->canSave());
    const QStringList moved = QDir(QFileInfo(m_path).absolutePath())
                                  .entryList({QStringLiteral("history.broken-*")}, QDir::Files);
    // The moved name is built from the store's clock, kNow, which openStore() fixes, so exactly
    // one such file with this name is expected.
    QCOMPARE(moved, QStringList{QStringLiteral("history.broken-20260315-143200.sqlite")});
    const QString movedPath = QFileInfo(m_path).absoluteDir().filePath(moved.first());
    QCOMPARE(contents(movedPath), before);
    QCOMPARE(lines.size(), 1);
    // One line, naming where the file went, is all the stderr output expected.
    QVERIFY2(lines.first().contains(movedPath), qPrintable(lines.first()));
}

void HistoryFaultsTest::stopsSavingWhereTheDiskRefuses_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("read-only folder") << Refusal::ReadOnlyFolder;
    QTest::newRow("full disk") << Refusal::FullDisk;
    QTest::newRow("written by a newer version") << Refusal::NewerVersion;
    QTest::newRow("folder cannot be made") << Refusal::FolderCannotBeMade;
}

void HistoryFaultsTest::stopsSavingWhereTheDiskRefuses()
{
    QFETCH(Refusal, refusal);

    const QString folder = QFileInfo(m_path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    const PlayedTrack earlier =
        track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow.addSecs(-60));
    // The small file system has to be mounted over the folder before the store first opens, so the
    // database itself lives on it.
    if (refusal == Refusal::FullDisk) {
        if (!mountsOfOurOwn())
            QSKIP("a small file system needs root and a mount namespace");
        QCOMPARE(mount("tmpfs", folder.toLocal8Bit(), "tmpfs", 0, "size=256k"), 0);
    }
    // Every case but the missing folder first gets a working store with one entry, so the refusal
    // comes when the file already exists.
    if (refusal != Refusal::FolderCannotBeMade) {
        auto store = openStore();
        store->record(earlier);
        QCOMPARE(page(*store).entries.size(), 1);
    }
    switch (refusal) {
    case Refusal::ReadOnlyFolder:
        if (mountsOfOurOwn()) {
            // Binding the folder onto itself gives it a mount of its own, which the second call
            // can then remount read-only without touching the rest of the tree.
            QCOMPARE(mount(folder.toLocal8Bit(), folder.toLocal8Bit(), nullptr, MS_BIND, nullptr),
                     0);
            QCOMPARE(mount(nullptr, folder.toLocal8Bit(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                           nullptr),
                     0);
        } else if (geteuid() != 0) {
            // As a user, a read-only file in a folder without write permission also stops the
            // store from creating any file next to it.
            QFile::setPermissions(m_path, QFile::ReadOwner);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            QSKIP("a read-only folder for root needs a mount namespace");
        }
        break;
    case Refusal::FullDisk: {
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Fills the disk in 4096-byte blocks until a write or flush falls short, leaving the store
        // no room for new pages.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        break;
    }
    case Refusal::NewerVersion:
        // Marks the file as written by a layout newer than any the store knows, which it must
        // refuse to write rather than damage.
        runSql(m_path, {QStringLiteral("PRAGMA user_version = 99")});
        break;
    case Refusal::FolderCannotBeMade:
        QVERIFY(QDir(folder).removeRecursively());
        // A plain file where the folder should be, so making the folder fails; m_path then cannot
        // be read, and before is empty.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        break;
    }
    // For every row but the full disk, the file must still hold exactly these bytes after the
    // failed writes.
    const QByteArray before = contents(m_path);

    OutputCapture stderrCapture(STDERR_FILENO);
    auto store = openStore();
    QSignalSpy stopped(store.get(), &HistoryStore::savingStopped);
    // A 5000-character title makes the write need more room than the full disk has left.
    store->record(track(QStringLiteral("Noor"), QString(5000, QLatin1Char('t')), kNow));
    // The store reports the refusal asynchronously, so the check retries until the signal arrives.
    QTRY_COMPARE(stopped.size(), 1);
    QVERIFY(!store->canSave());
    // A second record and a page after saving has stopped must neither emit again nor print again.
    store->record(track(QStringLiteral("Noor"), QStringLiteral("Later"), kNow.addSecs(60)));
    page(*store);
    const QStringList lines = stderrCapture.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1String("history is off")), qPrintable(lines.first()));
    QCOMPARE(stopped.size(), 1);
    // On the full disk the store may have touched the file before it found out there was no room,
    // so its bytes are not compared.
    if (refusal != Refusal::FullDisk)
        QCOMPARE(contents(m_path), before);
    // Detaching the mount lets the temporary folder beneath it be removed; the other rows mounted
    // nothing here.
    if (refusal == Refusal::FullDisk || refusal == Refusal::ReadOnlyFolder)
        umount2(folder.toLocal8Bit(), MNT_DETACH);
}

void HistoryFaultsTest::lockedFileDelaysWrites_data()
{
    QTest::addColumn<bool>("lockedBeforeOpening");
    QTest::newRow("locked before opening") << true;
    QTest::newRow("locked while open") << false;
}

void HistoryFaultsTest::lockedFileDelaysWrites()
{
    QFETCH(bool, lockedBeforeOpening);
    // Without the shell no other process can hold the lock, so both rows are skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("the sqlite3 shell is not installed");

    const PlayedTrack earlier =
        track(QStringLiteral("Kali"), QStringLiteral("Palms"), kNow.addSecs(-60));
    const PlayedTrack later = track(QStringLiteral("Noor"), QStringLiteral("Tide"), kNow);
    std::unique_ptr<SqlHistoryStore> store = openStore();
    store->record(earlier);
    // page() returns only after every earlier call has been carried out, so earlier is on disk
    // before the lock is taken.
    page(*store);
    // Closing the store here makes it open a file that is already locked, the other row keeps it
    // open across the lock.
    if (lockedBeforeOpening)
        store.reset();

    LockingShell shell(m_path);
    QVERIFY(shell.holdsTheLock());
    if (!store)
        store = openStore();
    // Created after earlier was saved, so it counts only the write of later.
    QSignalSpy recorded(store.get(), &HistoryStore::recorded);
    store->record(later);
    store->setLiked(later, true);
    // Reads go on while the writes wait.
    QCOMPARE(tracks(page(*store).entries), QList<PlayedTrack>{earlier});
    // Long enough for a write to have gone through had it not been held back; the lock must not
    // count as a refusal, so canSave() stays true.
    QTest::qWait(300);
    QCOMPARE(recorded.size(), 0);
    QVERIFY(store->canSave());

    shell.release();
    // The held write and the like queued after it are carried out once the lock is gone, within
    // ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 10000);
    const QList<HistoryEntry> entries = page(*store).entries;
    // Later comes first and carries the like, so the like was applied after the delayed record and
    // not lost.
    QCOMPARE(tracks(entries), (QList<PlayedTrack>{later, earlier}));
    QVERIFY(entries.first().liked);
}

QTEST_GUILESS_MAIN(HistoryFaultsTest)
#include "HistoryFaultsTest.moc"
