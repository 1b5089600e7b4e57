/*
 * Shows a RecentlyPlayedView over a FakeHistoryStore with the clock fixed at kNow, answers its
 * first page with two entries, and works it through key clicks and button clicks on children found
 * by object name. The store records what the view asks for (requests, likes), and the tests emit
 * the store's signals to play its replies. The view's state follows the store: the like button
 * changes only once likedChanged arrives, not when it is clicked.
 */
#include "history/view/RecentlyPlayedView.h"

#include "FakeHistoryStore.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(18, 0));

// The key's second part is 1000 - minutesAgo, so newer entries get the larger number.
HistoryEntry entry(const QString& artist, const QString& title, int minutesAgo, bool liked = false)
{
    const QDateTime at = kNow.addSecs(-60 * minutesAgo);
    return {{at.toMSecsSinceEpoch(), 1000 - minutesAgo}, {artist, title, at}, liked};
}

} // namespace

// The Recently Played view, as the listener uses it with the keyboard and the mouse.
class RecentlyPlayedViewTest : public QObject
{
    Q_OBJECT

  private slots:
    // US English for every test, so times read on a 12-hour clock.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init();
    void cleanup();

    void actsOnTheCurrentEntry();
    void backByButtonAndEscape();
    void keyboardReachesEverythingNamed();
    void likedOnlyAsksForTheLikes();
    void saysWhenHistoryCannotBeSaved();

  private:
    template <typename T> T* child(const char* name) const
    {
        // Finds a descendant by object name; findChild gives nullptr when none matches.
        return m_view->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<FakeHistoryStore> m_store;
    std::unique_ptr<RecentlyPlayedView> m_view;
};

void RecentlyPlayedViewTest::init()
{
    m_store = std::make_unique<FakeHistoryStore>();
    // The view is given the store by reference, so cleanup destroys the view first.
    m_view = std::make_unique<RecentlyPlayedView>(*m_store, [] { return kNow; });
    m_view->resize(300, 400);
    m_view->show();
    // Focus and key clicks need a window that is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Newest first: Kali 3 minutes ago, then Noor 9 minutes ago and liked.
    m_store->answer({entry("Kali & the Palms", "Café del Mar", 3), entry("Noor", "Tide", 9, true)},
                    false);
}

void RecentlyPlayedViewTest::cleanup()
{
    m_view.reset();
    m_store.reset();
}

void RecentlyPlayedViewTest::actsOnTheCurrentEntry()
{
    auto* list = child<QListView>("recentlyPlayedList");
    m_view->setFocus();
    // Focus given to the view passes to the list.
    QVERIFY(list->hasFocus());
    // The newest entry is current from the start.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("Kali & the Palms – Café del Mar"));

    QTest::keyClick(list, Qt::Key_Down);
    child<QToolButton>("copyBtn")->click();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("Noor – Tide"));

    auto* like = child<QToolButton>("likeBtn");
    QCOMPARE(like->accessibleName(), "Unlike");
    // Noor is liked, so the button offers Unlike; clicking only asks the store to unlike.
    like->click();
    QCOMPARE(m_store->likes.size(), 1);
    QCOMPARE(m_store->likes.last().first.title, "Tide");
    QCOMPARE(m_store->likes.last().second, false);
    emit m_store->likedChanged(m_store->likes.last().first, false);
    // The name changes once the store reports the change.
    QCOMPARE(like->accessibleName(), "Like");

    QSignalSpy shop(m_view.get(), &RecentlyPlayedView::shopRequested);
    child<QToolButton>("shopBtn")->click();
    QCOMPARE(shop.size(), 1);
    // The signal carries the current entry's PlayedTrack.
    QCOMPARE(shop.first().first().value<PlayedTrack>().artist, "Noor");
}

void RecentlyPlayedViewTest::backByButtonAndEscape()
{
    QSignalSpy back(m_view.get(), &RecentlyPlayedView::back);
    child<QToolButton>("backBtn")->click();
    m_view->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // One from the button and one from Escape.
    QCOMPARE(back.size(), 2);
}

void RecentlyPlayedViewTest::keyboardReachesEverythingNamed()
{
    child<QToolButton>("backBtn")->setFocus();
    QStringList reached;
    // Six Tab presses from the back button; every widget reached must have an accessible name.
    for (int tab = 0; tab < 6; ++tab) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(accessible && !accessible->text(QAccessible::Name).isEmpty());
        reached.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(reached, (QStringList{"backBtn", "likedOnlyBtn", "recentlyPlayedList", "copyBtn",
                                   "likeBtn", "shopBtn"}));
    // Each entry reads with its time.
    auto* list = child<QListView>("recentlyPlayedList");
    // 9 minutes before 18:00 is 17:51, read as 5:51 PM under the US default.
    QCOMPARE(list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
             "Noor – Tide, 5:51 PM, liked");
}

void RecentlyPlayedViewTest::likedOnlyAsksForTheLikes()
{
    child<QToolButton>("likedOnlyBtn")->click();
    QCOMPARE(m_store->requests.last().second.list, HistoryList::Liked);
    m_store->answer({}, false);
    // An empty liked list shows the empty label and leaves no entry for copy to act on.
    QVERIFY(child<QLabel>("historyEmpty")->isVisible());
    QVERIFY(!child<QToolButton>("copyBtn")->isEnabled());
}

void RecentlyPlayedViewTest::saysWhenHistoryCannotBeSaved()
{
    auto* notice = child<QLabel>("historyNotice");
    QVERIFY(!notice->isVisible());
    // The notice appears once the store stops saving.
    m_store->stopSaving();
    QVERIFY(notice->isVisible());
}

// QTEST_MAIN makes a QApplication, needed for widgets and the clipboard.
QTEST_MAIN(RecentlyPlayedViewTest)
#include "RecentlyPlayedViewTest.moc"
