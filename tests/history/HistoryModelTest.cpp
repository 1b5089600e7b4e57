/*
 * Drives HistoryModel over a FakeHistoryStore, with the clock fixed at kNow and a German locale,
 * while a QAbstractItemModelTester checks every change the model reports. The store records each
 * page request as an id with its query (list, olderThan, limit), and answer() hands the model a
 * page with a flag telling whether more pages follow. The tests then emit the store's signals
 * (recorded, likedChanged, trimmed, cleared, pageReady) to check how the model follows them. The
 * model is given the store by reference, so init builds the members in order and cleanup destroys
 * them in reverse.
 */
#include "history/HistoryModel.h"

#include "FakeHistoryStore.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(18, 0));

// Entries numbered from the newest down: entry n played n minutes before kNow.
HistoryEntry entry(int n, bool liked = false)
{
    // Entry 1440 is exactly one day before kNow, which rolesTellTheTrack expects to read as
    // Yesterday 18:00.
    const QDateTime at = kNow.addSecs(-60 * n);
    // The key pairs the play time in milliseconds with 100000 - n, so a newer entry has the larger
    // second part; fetchesPageAfterPage shows the key of the last row being sent back as the
    // olderThan cursor.
    return {{at.toMSecsSinceEpoch(), 100000 - n},
            {QStringLiteral("Artist %1").arg(n), QStringLiteral("Song %1").arg(n), at},
            liked};
}

// Consecutive entries from newest to oldest, none liked, e.g. entries(0, 3) gives entries 0, 1 and
// 2.
QList<HistoryEntry> entries(int from, int count)
{
    QList<HistoryEntry> list;
    for (int n = from; n < from + count; ++n)
        list.append(entry(n));
    return list;
}

// The display text of every row in row order, e.g. "Artist 7 – Song 7".
QStringList lines(const HistoryModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data().toString());
    return shown;
}

} // namespace

// The list over the store: fetched a page at a time, following what the store says changed.
class HistoryModelTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void fetchesPageAfterPage();
    void answerToAnEarlierListIsDropped();
    void recordedTrackComesOnTop();
    void likesShowAtOnce();
    void trimAndClearFollowTheStore();
    void rolesTellTheTrack();

  private:
    std::unique_ptr<FakeHistoryStore> m_store;
    std::unique_ptr<HistoryModel> m_model;
    // Checks the model's structure and signals on each change and reports breaks as QtTest
    // failures.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void HistoryModelTest::init()
{
    m_store = std::make_unique<FakeHistoryStore>();
    m_model = std::make_unique<HistoryModel>(
        *m_store, [] { return kNow; }, QLocale(QLocale::German));
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void HistoryModelTest::cleanup()
{
    // The tester watches the model and the model was built on *m_store, so they go in reverse
    // order of creation.
    m_tester.reset();
    m_model.reset();
    m_store.reset();
}

void HistoryModelTest::fetchesPageAfterPage()
{
    QSignalSpy completed(m_model.get(), &HistoryModel::completed);
    // The first page is asked for at once, before any view asks.
    QCOMPARE(m_store->requests.size(), 1);
    QCOMPARE(m_store->requests.last().second.olderThan, std::nullopt);
    QCOMPARE(m_store->requests.last().second.limit, HistoryModel::kPageSize);
    m_model->fetchMore({}); // one page on its way is enough
    QCOMPARE(m_store->requests.size(), 1);

    // The second argument says whether more pages follow: true keeps canFetchMore true.
    m_store->answer(entries(0, HistoryModel::kPageSize), true);
    QCOMPARE(m_model->rowCount(), HistoryModel::kPageSize);
    QVERIFY(m_model->canFetchMore({}));
    m_model->fetchMore({});
    QCOMPARE(m_store->requests.size(), 2);
    // The next page asks for entries older than the last row shown, entry kPageSize - 1.
    QCOMPARE(m_store->requests.last().second.olderThan, entry(HistoryModel::kPageSize - 1).key);

    // Only 5 entries and no more pages: the list is complete, completed fires once and a further
    // fetchMore sends nothing.
    m_store->answer(entries(HistoryModel::kPageSize, 5), false);
    QCOMPARE(m_model->rowCount(), HistoryModel::kPageSize + 5);
    QVERIFY(!m_model->canFetchMore({}));
    QCOMPARE(completed.size(), 1);
    m_model->fetchMore({});
    QCOMPARE(m_store->requests.size(), 2);
}

void HistoryModelTest::answerToAnEarlierListIsDropped()
{
    // Switching to the liked list sends a second request, for HistoryList::Liked.
    m_model->setLikedOnly(true);
    QCOMPARE(m_store->requests.size(), 2);
    QCOMPARE(m_store->requests.last().second.list, HistoryList::Liked);
    // A late answer carrying the first request's id is ignored, so played tracks do not land in
    // the liked list.
    emit m_store->pageReady(m_store->requests.first().first, entries(0, 3), false);
    QCOMPARE(m_model->rowCount(), 0);
    m_store->answer({entry(7, true)}, false);
    QCOMPARE(lines(*m_model), QStringList{"Artist 7 – Song 7"});
}

void HistoryModelTest::recordedTrackComesOnTop()
{
    // Before the first page comes, the page holds the track if it was written before it was read.
    emit m_store->recorded(entry(0));
    // Nothing is added yet: the first page, still on its way, carries the track.
    QCOMPARE(m_model->rowCount(), 0);
    m_store->answer(entries(1, 2), false);

    // Once a page is shown, a recorded track is inserted above it, giving 3 rows.
    emit m_store->recorded(entry(0));
    QCOMPARE(lines(*m_model).first(), "Artist 0 – Song 0");
    QCOMPARE(m_model->rowCount(), 3);

    m_model->setLikedOnly(true); // a track played is not a track liked
    m_store->answer({}, false);
    // Entry -1 is a minute newer than entry 0; in the liked-only view it stays out and the list
    // stays empty.
    emit m_store->recorded(entry(-1));
    QCOMPARE(m_model->rowCount(), 0);
}

void HistoryModelTest::likesShowAtOnce()
{
    // The track of entry 0 aired again as the third entry.
    const PlayedTrack track = entry(0).track;
    // Rows 0 and 2 hold the same track under different keys.
    m_store->answer({entry(0), entry(1), {entry(2).key, track, false}}, false);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    emit m_store->likedChanged(track, true);
    QList<bool> hearts;
    for (int row = 0; row < m_model->rowCount(); ++row)
        hearts.append(m_model->index(row).data(HistoryModel::LikedRole).toBool());
    QCOMPARE(hearts, (QList<bool>{true, false, true}));
    // One dataChanged for each of the two rows holding the track; row 1 is untouched.
    QCOMPARE(changed.size(), 2);

    m_model->setLikedOnly(true);
    m_store->answer({entry(0, true), entry(1, true)}, false);
    // Unliking in the liked-only view removes the row.
    emit m_store->likedChanged(track, false);
    QCOMPARE(lines(*m_model), QStringList{"Artist 1 – Song 1"});
    // A new like takes its place by when it was first heard: the list is asked for again.
    emit m_store->likedChanged(entry(5).track, true);
    // The list is emptied and a fresh Liked request goes out instead of a row being inserted.
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_store->requests.last().second.list, HistoryList::Liked);
}

void HistoryModelTest::trimAndClearFollowTheStore()
{
    m_store->answer(entries(0, 5), true);
    // Trimming at entry 2's key drops the older entries 3 and 4 and keeps 0 to 2.
    emit m_store->trimmed(entry(2).key);
    QCOMPARE(m_model->rowCount(), 3);
    // No key: every row is trimmed.
    emit m_store->trimmed(std::nullopt);
    QCOMPARE(m_model->rowCount(), 0);

    m_store->answer(entries(0, 5), false);
    m_model->setLikedOnly(true);
    m_store->answer({entry(3, true)}, false);
    // Request count before the clears, to show that only cleared(true) asks again.
    const int asked = int(m_store->requests.size());
    emit m_store->cleared(false); // the likes stay
    QCOMPARE(m_model->rowCount(), 1);
    // With the likes cleared too, the liked list empties and exactly one new request goes out.
    emit m_store->cleared(true);
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_store->requests.size(), asked + 1);
}

void HistoryModelTest::rolesTellTheTrack()
{
    m_store->answer({entry(0, true), entry(60 * 24)}, false);
    const QModelIndex liked = m_model->index(0);
    QCOMPARE(liked.data().toString(), "Artist 0 – Song 0");
    // Played today, so the label is the time alone, in the German 24-hour form.
    QCOMPARE(liked.data(HistoryModel::TimeLabelRole).toString(), "18:00");
    // The accessible text joins the line, the time label and, for a liked track, the word liked.
    QCOMPARE(liked.data(Qt::AccessibleTextRole).toString(), "Artist 0 – Song 0, 18:00, liked");
    QCOMPARE(m_model->index(1).data(Qt::AccessibleTextRole).toString(),
             "Artist 1440 – Song 1440, Yesterday 18:00");
}

// Runs with a QCoreApplication; the model needs no widgets.
QTEST_GUILESS_MAIN(HistoryModelTest)
#include "HistoryModelTest.moc"
