#include "player/LoadingBanner.h"

#include "ManualTimers.h"
#include "tests/support/OutputCapture.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// What the code under test wrote, without the test runner's own notes (a platform's warning on
// showing a window reaches standard output as a QWARN line).
QStringList printed(OutputCapture& out)
{
    QStringList lines = out.lines();
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("QWARN")); });
    return lines;
}

} // namespace

// The loading banner's message, colour and loop, on three labels in a window, with the fade's
// frames fired by hand.
class LoadingBannerTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void setupShowsAChosenMessageInGrey();
    void stopsOnceWhenHiddenBeforeStart();
    void cyclesOutAndInWhileShown();
    void finishesItsCycleWhenHiddenMidway();
    void waitsWhileItsWindowIsHidden();

  private:
    ManualTimer& frames() { return m_timers.named("fade frames"); }
    // Fires frames until the fade under way has ended (at most `limit` of them).
    int fireUntilStopped(int limit = 100);
    qreal textAlpha() const { return m_loading->palette().color(QPalette::WindowText).alphaF(); }
    void setup() { m_banner->setupLoadingLabel(m_loading, m_track, m_artist); }

    std::unique_ptr<QWidget> m_window;
    QLabel* m_loading = nullptr;
    QLabel* m_track = nullptr;
    QLabel* m_artist = nullptr;
    QList<quint32> m_bounds;
    ManualTimers m_timers;
    std::unique_ptr<LoadingBanner> m_banner;
};

void LoadingBannerTest::init()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    for (QLabel** label : {&m_loading, &m_track, &m_artist}) {
        *label = new QLabel;
        layout->addWidget(*label);
    }
    m_bounds.clear();
    m_timers.made.clear();
    m_banner = std::make_unique<LoadingBanner>(
        [this](quint32 bound) {
            m_bounds << bound;
            return bound - 1;
        },
        m_timers.factory());
    m_banner->setFadeDuration(4 * LoadingBanner::kFrameInterval);
}

int LoadingBannerTest::fireUntilStopped(int limit)
{
    int fired = 0;
    while (frames().isActive() && fired < limit) {
        frames().fire();
        ++fired;
    }
    return fired;
}

void LoadingBannerTest::setupShowsAChosenMessageInGrey()
{
    QCOMPARE(LoadingBanner::messages(),
             QStringList({"<< LOADING SUNVIBE.EXE >>", "<< WARMING PALM BOOSTERS >>",
                          "<< LOADING MOJITO.EXE >>"}));
    setup();
    QCOMPARE(m_bounds, QList<quint32>{3});
    QCOMPARE(m_loading->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QCOMPARE(m_loading->palette().color(QPalette::WindowText).rgba(),
             QColor::fromRgbF(0.7, 0.7, 0.7).rgba());
    QVERIFY(m_track->isHidden());
    QVERIFY(m_artist->isHidden());
}

void LoadingBannerTest::stopsOnceWhenHiddenBeforeStart()
{
    OutputCapture out(STDOUT_FILENO);
    m_window->show();
    m_loading->setHidden(true);
    setup();
    QCOMPARE(m_loading->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QVERIFY(!frames().isActive());
    QCOMPARE(printed(out), QStringList{"Animation stopped"});
}

void LoadingBannerTest::cyclesOutAndInWhileShown()
{
    OutputCapture out(STDOUT_FILENO);
    m_window->show();
    setup();
    const QString message = m_loading->text();
    QVERIFY(frames().isActive());
    QCOMPARE(frames().interval, LoadingBanner::kFrameInterval);

    // Out first, in four frames, then back in four more; the text's alpha is what moves.
    const QList<qreal> expected{0.75, 0.5, 0.25, 0.0, 0.25, 0.5, 0.75, 1.0, 0.75};
    for (qreal alpha : expected) {
        frames().fire();
        QCOMPARE(m_banner->alpha(), alpha);
        QVERIFY(qAbs(textAlpha() - alpha) < 0.01);
    }
    QVERIFY(frames().isActive()); // the second cycle runs
    QCOMPARE(m_loading->text(), message);
    QVERIFY(m_loading->graphicsEffect() == nullptr);
    QVERIFY(printed(out).isEmpty());
}

void LoadingBannerTest::finishesItsCycleWhenHiddenMidway()
{
    OutputCapture out(STDOUT_FILENO);
    m_window->show();
    setup();
    const QString message = m_loading->text();
    frames().fire(); // into the first fade-out
    m_loading->setHidden(true);
    QVERIFY(m_banner->alpha() < 1.0);

    // It comes back in before the loop ends, and the loop ends there.
    QCOMPARE(fireUntilStopped(), 7);
    QCOMPARE(m_banner->alpha(), 1.0);
    QCOMPARE(printed(out), QStringList{"Animation stopped"});
    QCOMPARE(m_loading->text(), message);
}

void LoadingBannerTest::waitsWhileItsWindowIsHidden()
{
    OutputCapture out(STDOUT_FILENO);
    // Set up before the window is first shown, as at start-up: nothing runs until it shows.
    setup();
    QVERIFY(!frames().isActive());
    QCOMPARE(m_banner->alpha(), 1.0);

    m_window->show();
    QVERIFY(frames().isActive());
    frames().fire();
    frames().fire();
    QCOMPARE(m_banner->alpha(), 0.5);

    m_window->hide();
    QVERIFY(!frames().isActive());
    QCOMPARE(m_banner->alpha(), 0.5);

    // Back on screen, the fade goes on from where it was.
    m_window->show();
    QVERIFY(frames().isActive());
    frames().fire();
    QCOMPARE(m_banner->alpha(), 0.25);

    // A track arrives while the window is closed: the cycle still finishes, and the loop ends.
    m_window->hide();
    m_loading->setHidden(true);
    QVERIFY(frames().isActive());
    QCOMPARE(fireUntilStopped(), 5);
    QCOMPARE(m_banner->alpha(), 1.0);
    QCOMPARE(printed(out), QStringList{"Animation stopped"});
}

QTEST_MAIN(LoadingBannerTest)
#include "LoadingBannerTest.moc"
