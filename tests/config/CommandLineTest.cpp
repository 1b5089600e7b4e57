#include "config/CommandLine.h"

#include <QRegularExpression>
#include <QTest>

class CommandLineTest : public QObject
{
    Q_OBJECT

  private slots:
    void compiledInAddressesHaveTheirForms();
    void acceptsOverrides();
    void refusesBadValues_data();
    void refusesBadValues();
    void helpAndVersionExit();
    void httpAddresses_data();
    void httpAddresses();
};

namespace {

CommandLineOutcome parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("palmora"));
    return parseCommandLine(arguments, Config::compiledIn());
}

} // namespace

void CommandLineTest::compiledInAddressesHaveTheirForms()
{
    const Config config = Config::compiledIn();
    QVERIFY(
        QRegularExpression(QStringLiteral("^[a-z0-9]{10}$")).match(config.stationId).hasMatch());
    const QString station = config.streamURL.host();

    QCOMPARE(config.streamURL.scheme(), QStringLiteral("https"));
    QCOMPARE(config.streamURL.path(), QStringLiteral("/%1/listen").arg(config.stationId));
    QCOMPARE(config.statusURL,
             QUrl(QStringLiteral("https://%1/stations/%2/status").arg(station, config.stationId)));
    for (const QUrl& plain : {QUrl(config.siteURL), config.storeURL}) {
        QCOMPARE(plain.scheme(), QStringLiteral("http"));
        QVERIFY(!plain.host().isEmpty());
        QVERIFY(plain.path().isEmpty());
    }
    QVERIFY(!config.siteURL.endsWith(QLatin1Char('/')));
    QVERIFY(!config.shareHost.isEmpty() && !config.shareHost.contains(QLatin1Char('/')));
    QVERIFY(isHttpURL(config.updateFeedURL.toString()));
}

void CommandLineTest::acceptsOverrides()
{
    const auto outcome =
        parse({"--stream-url", "http://127.0.0.1:8411/palmorafm1/listen",
               "--status-url=http://127.0.0.1:8411/stations/palmorafm1/status", "--store-url",
               "https://shop.example.test", "--site-url", "http://127.0.0.1:9", "--update-feed-url",
               "http://localhost:1/feed.xml"});
    QCOMPARE(outcome.action, CommandLineOutcome::Action::Run);
    QCOMPARE(outcome.config.streamURL, QUrl("http://127.0.0.1:8411/palmorafm1/listen"));
    QCOMPARE(outcome.config.statusURL, QUrl("http://127.0.0.1:8411/stations/palmorafm1/status"));
    QCOMPARE(outcome.config.storeURL, QUrl("https://shop.example.test"));
    QCOMPARE(outcome.config.siteURL, QStringLiteral("http://127.0.0.1:9"));
    QCOMPARE(outcome.config.updateFeedURL, QUrl("http://localhost:1/feed.xml"));
    QCOMPARE(outcome.config.stationId, Config::compiledIn().stationId);
    QCOMPARE(outcome.config.sleepAfterMinutes, 0);
    QCOMPARE(parse({"--sleep-after", "1"}).config.sleepAfterMinutes, 1);
    QCOMPARE(parse({"--sleep-after=1440"}).config.sleepAfterMinutes, 1440);

    const auto none = parse({});
    QCOMPARE(none.action, CommandLineOutcome::Action::Run);
    QCOMPARE(none.config.streamURL, Config::compiledIn().streamURL);
}

void CommandLineTest::refusesBadValues_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("relative") << QStringList{"--stream-url", "palmorafm1/listen"};
    QTest::newRow("file scheme") << QStringList{"--status-url", "file:///etc/passwd"};
    QTest::newRow("ftp scheme") << QStringList{"--store-url", "ftp://example.test/"};
    QTest::newRow("no host") << QStringList{"--site-url", "http://"};
    QTest::newRow("empty") << QStringList{"--update-feed-url", ""};
    QTest::newRow("spaces") << QStringList{"--stream-url", "http://exa mple.test/x"};
    QTest::newRow("missing value") << QStringList{"--stream-url"};
    QTest::newRow("unknown option") << QStringList{"--volume", "3"};
    QTest::newRow("stray argument") << QStringList{"http://127.0.0.1/"};
    QTest::newRow("escape sequence in a value") << QStringList{"--stream-url", "http://x\x1b[2J"};
    QTest::newRow("escape sequence in an option") << QStringList{"--vol\x1b[31mume"};
    QTest::newRow("no minutes") << QStringList{"--sleep-after", "0"};
    QTest::newRow("negative minutes") << QStringList{"--sleep-after", "-5"};
    QTest::newRow("minutes past a day") << QStringList{"--sleep-after", "1441"};
    QTest::newRow("minutes not a number") << QStringList{"--sleep-after", "half an hour"};
    QTest::newRow("fractional minutes") << QStringList{"--sleep-after", "1.5"};
    QTest::newRow("C1 control in a stray argument")
        << QStringList{"a" + QString(QChar(0x9B)) + "b\rc"};
    QTest::newRow("credentials in a refused value")
        << QStringList{"--stream-url", "ftp://ann:s3cret@radio.test/"};
}

void CommandLineTest::refusesBadValues()
{
    QFETCH(QStringList, arguments);

    const auto outcome = parse(arguments);
    QCOMPARE(outcome.action, CommandLineOutcome::Action::Exit);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(!outcome.error.isEmpty());
    QVERIFY(!outcome.error.contains(QLatin1Char('\n')));
    QVERIFY2(!outcome.error.contains(QLatin1String("s3cret")), qPrintable(outcome.error));
    // Control characters from the arguments are shown escaped, never written raw.
    for (const QString& argument : arguments) {
        for (const QChar c : argument) {
            if (c.category() != QChar::Other_Control)
                continue;
            QVERIFY(!outcome.error.contains(c));
            QVERIFY2(outcome.error.contains(
                         QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))),
                     qPrintable(outcome.error));
        }
    }
}

void CommandLineTest::helpAndVersionExit()
{
    const auto help = parse({"--help"});
    QCOMPARE(help.action, CommandLineOutcome::Action::Exit);
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.output.contains(QStringLiteral("--stream-url")));

    const auto version = parse({"--version"});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.output.contains(Config::compiledIn().version));
}

void CommandLineTest::httpAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");

    QTest::newRow("https") << "https://palmora.example/download" << true;
    QTest::newRow("http") << "http://palmora.example/" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://palmora.example/" << true;
    QTest::newRow("file") << "file:///usr/bin/sh" << false;
    QTest::newRow("no host") << "https:///download" << false;
    QTest::newRow("relative") << "/download" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("another scheme") << "smb://host/share/setup.exe" << false;
    QTest::newRow("empty") << "" << false;
}

// The rule for addresses from outside, as a feed's links reach it (already parsed, tolerantly).
void CommandLineTest::httpAddresses()
{
    QFETCH(QString, link);
    QFETCH(bool, web);
    QCOMPARE(isHttpURL(QUrl(link)), web);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
