#include "player/LoadingBanner.h"

#include "tests/support/OutputCapture.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

using namespace std::chrono_literals;

// The loading banner's message, colour and loop, on three plain labels.
class LoadingBannerTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void setupShowsAChosenMessageInGrey();
    void stopsOnceWhenHiddenBeforeStart();
    void finishesItsCycleWhenHiddenMidway();

  private:
    std::unique_ptr<QLabel> m_loading, m_track, m_artist;
    QList<quint32> m_bounds;
    std::unique_ptr<LoadingBanner> m_banner;
};

void LoadingBannerTest::init()
{
    m_loading = std::make_unique<QLabel>();
    m_track = std::make_unique<QLabel>();
    m_artist = std::make_unique<QLabel>();
    m_bounds.clear();
    m_banner = std::make_unique<LoadingBanner>([this](quint32 bound) {
        m_bounds << bound;
        return bound - 1;
    });
    m_banner->setFadeDuration(20ms);
}

void LoadingBannerTest::setupShowsAChosenMessageInGrey()
{
    QCOMPARE(LoadingBanner::messages(),
             QStringList({"<< LOADING SUNVIBE.EXE >>", "<< WARMING PALM BOOSTERS >>",
                          "<< LOADING MOJITO.EXE >>"}));
    m_banner->setupLoadingLabel(m_loading.get(), m_track.get(), m_artist.get());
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
    m_loading->setHidden(true);
    m_banner->setupLoadingLabel(m_loading.get(), m_track.get(), m_artist.get());
    QCOMPARE(m_loading->text(), QStringLiteral("<< LOADING MOJITO.EXE >>"));
    QTest::qWait(100);
    QCOMPARE(out.lines(), QStringList{"Animation stopped"});
}

void LoadingBannerTest::finishesItsCycleWhenHiddenMidway()
{
    m_banner->setFadeDuration(100ms);
    OutputCapture out(STDOUT_FILENO);
    m_loading->show();
    m_banner->setupLoadingLabel(m_loading.get(), m_track.get(), m_artist.get());
    const QString message = m_loading->text();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_loading->graphicsEffect());
    QVERIFY(effect);
    QTRY_VERIFY_WITH_TIMEOUT(effect->opacity() < 1.0, 1000); // into the first fade-out
    m_loading->setHidden(true);
    // It comes back in before the loop ends, and the loop ends there.
    QTRY_COMPARE_WITH_TIMEOUT(effect->opacity(), 1.0, 1000);
    QTest::qWait(150);
    QCOMPARE(effect->opacity(), 1.0);
    QCOMPARE(out.lines(), QStringList{"Animation stopped"});
    QCOMPARE(m_loading->text(), message);
}

QTEST_MAIN(LoadingBannerTest)
#include "LoadingBannerTest.moc"
