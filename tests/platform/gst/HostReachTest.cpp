#include "platform/gst/HostReach.h"

#include "TestResolver.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Set in the copy of this test that runs in a network namespace of its own, with no interface up.
constexpr const char* kInEmptyNetwork = "PALMORA_TEST_EMPTY_NETWORK";

} // namespace

// A station's host, checked as a run that got no HTTP answer has it checked. Names come from the
// test's own resolver; nothing listens on the port, so a reachable host refuses.
class HostReachTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void reach_data();
    void reach();
    void onlyTheLatestCheckAnswers();
};

void HostReachTest::initTestCase()
{
    installTestResolver({{"station.palmora.test", {"127.0.0.1"}},
                         {"far.palmora.test", {"192.0.2.1", "198.51.100.1"}}});
}

void HostReachTest::reach_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("emptyNetwork");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("lookups");

    QTest::newRow("name that does not resolve")
        << QUrl("http://unknown.palmora.test:9/live") << false << false << 1;
    QTest::newRow("name at 127.0.0.1")
        << QUrl("http://station.palmora.test:9/live") << false << true << 1;
    QTest::newRow("IP address") << QUrl("http://127.0.0.1:9/live") << false << true << 0;
    // With no interface up, no route leads anywhere: a connect fails with ENETUNREACH, or
    // EHOSTUNREACH on the route that says so.
    QTest::newRow("IP address, no network")
        << QUrl("http://192.0.2.1:9/live") << true << false << 0;
    QTest::newRow("every address unreachable")
        << QUrl("https://far.palmora.test:9/live") << true << false << 1;
}

void HostReachTest::reach()
{
    QFETCH(QUrl, address);
    QFETCH(bool, emptyNetwork);
    QFETCH(bool, reachable);
    QFETCH(int, lookups);

    if (emptyNetwork && !qEnvironmentVariableIsSet(kInEmptyNetwork)) {
        if (QProcess::execute(QStringLiteral("unshare"), {"-n", "true"}) != 0)
            QSKIP("unshare -n is not allowed here");
        QProcess inside;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kInEmptyNetwork), QStringLiteral("1"));
        inside.setProcessEnvironment(environment);
        inside.setProcessChannelMode(QProcess::ForwardedChannels);
        // One network is unreachable for want of a route, the other by a route that says so.
        inside.start(QStringLiteral("unshare"),
                     {"-n", "sh", "-c",
                      "ip route add unreachable 198.51.100.0/24 && exec \"$0\" \"$1\"",
                      QCoreApplication::applicationFilePath(),
                      QStringLiteral("reach:%1").arg(QString::fromUtf8(QTest::currentDataTag()))});
        QVERIFY(inside.waitForFinished(20000));
        QCOMPARE(inside.exitCode(), 0);
        return;
    }

    const int before = testResolverLookups();
    HostReach reach;
    QSignalSpy checked(&reach, &HostReach::checked);
    reach.check(address, 7);
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.at(0).at(0).value<std::uint64_t>(), std::uint64_t{7});
    QCOMPARE(checked.at(0).at(1).toBool(), reachable);
    QCOMPARE(testResolverLookups() - before, lookups);
    QTest::qWait(50);
    QCOMPARE(checked.size(), 1);
}

void HostReachTest::onlyTheLatestCheckAnswers()
{
    const int before = testResolverLookups();
    HostReach reach;
    QSignalSpy checked(&reach, &HostReach::checked);
    reach.check(QUrl("http://unknown.palmora.test:9/"), 1);
    reach.check(QUrl("http://station.palmora.test:9/"), 2);
    reach.check(QUrl("http://station.palmora.test:9/"), 3);
    QVERIFY(checked.wait(10000));
    QTest::qWait(100);
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.at(0).at(0).value<std::uint64_t>(), std::uint64_t{3});
    QVERIFY(checked.at(0).at(1).toBool());
    // Each check looks the name up again; the dropped ones may not have got that far.
    QVERIFY(testResolverLookups() - before >= 1);

    reach.check(QUrl("http://station.palmora.test:9/"), 4);
    reach.cancel();
    QTest::qWait(200);
    QCOMPARE(checked.size(), 1);
}

QTEST_GUILESS_MAIN(HostReachTest)
#include "HostReachTest.moc"
