// The history benchmark: what the played-tracks history costs the listener's side of Palmora.
// Fills a history of 10,000 tracks in a scratch data folder, then measures, each against its
// target:
//   - recording a track, on the UI thread (target 1 ms), as the player screen does it (through the
//     recorder) and back to back while filling, beside the floor of posting an empty call to
//     another thread;
//   - opening the Recently Played view to its first paint with entries (target 100 ms), with the
//     store open, and once with the store opened at that moment (as at start-up);
//   - resident memory with the database open, against the same program without it (target
//     3 MiB), in two processes of their own;
//   - the database's size at 10,000 entries (target 2 MiB).
#include "history/HistoryRecorder.h"
#include "history/view/RecentlyPlayedView.h"
#include "platform/sql/SqlHistoryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEntries = 10000;
constexpr double kRecordTargetMs = 1.0;
constexpr double kPaintTargetMs = 100.0;
constexpr double kMemoryTargetMiB = 3.0;
constexpr double kSizeTargetMiB = 2.0;

struct Spread
{
    double median = 0;
    double p99 = 0;
    double max = 0;
    qsizetype count = 0;
};

Spread spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.at(values.size() * 99 / 100), values.last(),
            values.size()};
}

void print(const char* what, const Spread& ms, double target)
{
    std::printf("  %-30s median %7.3f ms, 99%% %7.3f, max %7.3f (n=%lld)  %.3fx the %g ms target\n",
                what, ms.median, ms.p99, ms.max, static_cast<long long>(ms.count),
                ms.median / target, target);
}

// Waits until the store has carried out every call made so far.
void settle(HistoryStore& store)
{
    bool answered = false;
    const quint64 request = store.requestPage({HistoryList::Played, {}, 1});
    const QMetaObject::Connection connection = QObject::connect(
        &store, &HistoryStore::pageReady, [&](quint64 number) { answered |= number == request; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
}

PlayedTrack trackNumber(int n, const QDateTime& at)
{
    return {QStringLiteral("Artist of the Palms %1").arg(n % 700),
            QStringLiteral("A Song Title of Usual Length %1").arg(n), at};
}

// The cost on the calling thread of each record(): back to back while filling, and one at a time
// with the store idle in between.
void fillAndMeasureRecording(const QString& path)
{
    SqlHistoryStore store(path);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-180LL * kEntries);
    QElapsedTimer timer;
    QList<double> filling;
    for (int n = 0; n < kEntries - 200; ++n) {
        const PlayedTrack track = trackNumber(n, start.addSecs(180LL * n));
        timer.start();
        store.record(track);
        filling.append(timer.nsecsElapsed() / 1e6);
    }
    settle(store);
    // One at a time as the player screen records them: through the recorder, which reads the
    // clock and the listener's setting first.
    QDateTime onAirSince;
    HistoryRecorder recorder(
        store, [] { return true; }, [&onAirSince] { return onAirSince; });
    QList<double> oneByOne;
    for (int n = kEntries - 200; n < kEntries; ++n) {
        const PlayedTrack track = trackNumber(n, start.addSecs(180LL * n));
        onAirSince = track.firstSeen;
        timer.start();
        recorder.trackOnAir(track.artist, track.title);
        oneByOne.append(timer.nsecsElapsed() / 1e6);
        settle(store);
    }

    // The floor: an empty call posted to an object on another thread.
    QThread thread;
    QObject receiver;
    receiver.moveToThread(&thread);
    thread.start();
    QList<double> floor;
    for (int n = 0; n < 200; ++n) {
        timer.start();
        QMetaObject::invokeMethod(
            &receiver, [] {}, Qt::QueuedConnection);
        floor.append(timer.nsecsElapsed() / 1e6);
        QThread::usleep(200);
    }
    thread.quit();
    thread.wait();

    std::printf("recording a track, on the UI thread\n");
    print("one at a time, as on air", spread(oneByOne), kRecordTargetMs);
    print("back to back, while filling", spread(filling), kRecordTargetMs);
    const Spread posted = spread(floor);
    std::printf("  %-30s median %7.3f ms  (one at a time: %.2fx the floor)\n",
                "floor: an empty post", posted.median, spread(oneByOne).median / posted.median);
}

// From creating the view to the end of the first paint of its list with entries in it.
double msToFirstPaint(HistoryStore& store)
{
    QElapsedTimer timer;
    timer.start();
    RecentlyPlayedView view(store);
    auto* list = view.findChild<QListView*>();
    struct PaintWatch : QObject
    {
        QListView* list;
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            painted |= event->type() == QEvent::Paint && list->model()->rowCount() > 0;
            return false;
        }
    } watch;
    watch.list = list;
    list->viewport()->installEventFilter(&watch);
    view.resize(300, 400);
    view.show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return timer.nsecsElapsed() / 1e6;
}

void measureFirstPaint(const QString& path)
{
    std::printf("opening Recently Played with %d entries, to its first paint\n", kEntries);
    // Palmora has shown its popover before: the style and the fonts are loaded.
    QLabel player(QStringLiteral("Palmora"));
    player.show();
    QCoreApplication::processEvents();
    {
        SqlHistoryStore store(path);
        settle(store);
        QList<double> runs;
        for (int run = 0; run < 16; ++run)
            runs.append(msToFirstPaint(store));
        std::printf("  %-30s        %7.3f ms\n", "the first time in the process", runs.takeFirst());
        print("again, with the store open", spread(runs), kPaintTargetMs);
    }
    SqlHistoryStore store(path);
    const double atStart = msToFirstPaint(store);
    std::printf("  %-30s        %7.3f ms  %.3fx the %g ms target\n",
                "with the store opened just then", atStart, atStart / kPaintTargetMs,
                kPaintTargetMs);
}

qint64 fileSize(const QString& path)
{
    return QFileInfo::exists(path) ? QFileInfo(path).size() : 0;
}

void measureSize(const QString& path)
{
    const double mib = fileSize(path) / 1024.0 / 1024.0;
    std::printf("the database at %d entries, closed\n", kEntries);
    std::printf("  %-30s        %7.2f MiB  %.3fx the %g MiB target\n", "file", mib,
                mib / kSizeTargetMiB, kSizeTargetMiB);
}

// Resident memory, and the part of it in Qt SQL's own library, from /proc/self.
struct Resident
{
    qint64 totalKiB = 0;
    qint64 qtSqlKiB = 0;
};

Resident resident()
{
    Resident kib;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                kib.totalKiB = line.simplified().split(' ').value(1).toLongLong();
        }
    }
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (maps.open(QIODevice::ReadOnly)) {
        bool inQtSql = false;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            // A mapping's line begins with its address range; its figures follow, one a line.
            if (line.left(line.indexOf(' ')).contains('-'))
                inQtSql = line.contains("libQt6Sql");
            else if (inQtSql && line.startsWith("Rss:"))
                kib.qtSqlKiB += line.simplified().split(' ').value(1).toLongLong();
        }
    }
    return kib;
}

// One process of the memory comparison: a small window, with the database open or without it.
int memoryProbe(const QString& mode, const QString& path)
{
    QLabel window(QStringLiteral("Palmora"));
    window.resize(300, 400);
    window.show();
    std::unique_ptr<SqlHistoryStore> store;
    if (mode == u"with") {
        store = std::make_unique<SqlHistoryStore>(path);
        store->requestPage({HistoryList::Played, {}, 100});
        settle(*store);
    }
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const Resident kib = resident();
    std::printf("%lld %lld\n", kib.totalKiB, kib.qtSqlKiB);
    return 0;
}

Resident probe(const QString& mode, const QString& path)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--memory-probe"), mode, path});
    process.waitForFinished(60000);
    const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
    return {figures.value(0).toLongLong(), figures.value(1).toLongLong()};
}

void measureMemory(const QString& path)
{
    QList<double> growth;
    Resident without, with;
    for (int run = 0; run < 3; ++run) {
        without = probe(QStringLiteral("without"), path);
        with = probe(QStringLiteral("with"), path);
        growth.append((with.totalKiB - without.totalKiB) / 1024.0);
    }
    std::sort(growth.begin(), growth.end());
    const double median = growth.at(1);
    std::printf("resident memory, a small window with the database open against one without it\n");
    std::printf("  %-30s        %7.2f MiB\n", "without", without.totalKiB / 1024.0);
    std::printf("  %-30s        %7.2f MiB\n", "with the database open", with.totalKiB / 1024.0);
    std::printf("  %-30s median %7.2f MiB (n=3)  %.3fx the %g MiB target\n", "growth", median,
                median / kMemoryTargetMiB, kMemoryTargetMiB);
    // Both processes load Qt SQL's library, so its own resident pages are not in the growth.
    std::printf("  %-30s        %7.2f MiB\n", "growth with Qt SQL's own pages",
                median + without.qtSqlKiB / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform says at each window that it has no window manager to tell sizes to.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("propagateSizeHints")))
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == u"--memory-probe")
        return memoryProbe(arguments.at(2), arguments.at(3));

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("fm.palmora.Palmora/history.sqlite"));
    std::printf("history benchmark on %s, %d entries\n",
                qPrintable(QGuiApplication::platformName()), kEntries);
    std::fflush(stdout);
    fillAndMeasureRecording(path);
    measureSize(path);
    measureFirstPaint(path);
    measureMemory(path);
    return 0;
}
