/*
 * Checks the share and shop actions through the Screen harness. tweet looks up Tweetbot first and
 * opens its link if installed, looks up Twitter only when Tweetbot is missing, and otherwise falls
 * back to the web link. Each route must open exactly one URL, compared in encoded form, and close
 * the popover once.
 */
#include "PlayerScreen.h"

// The share and shop actions.
class ShareTest : public QObject
{
    Q_OBJECT

  private slots:
    void shareRoutes_data();
    void shareRoutes();
    void shareDoesNothingWithoutATrack();
    void shareAbandonsALinkThatCannotBeFormed();
    void storeOpensTheShopAndCloses();
};

void ShareTest::shareRoutes_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("lookups");

    // The site URL as it appears encoded inside every link.
    const QString site = QStringLiteral("http%3A%2F%2Fpalmora.fm");
    QTest::newRow("both apps") << QStringList{"Tweetbot", "Twitter"}
                               << "tweetbot:///post?text=" + kShareText + "%20" + site
                               << QStringList{"Tweetbot"};
    QTest::newRow("twitter app") << QStringList{"Twitter"}
                                 << "twitter:///post?message=" + kShareText + "%20" + site
                                 << QStringList{"Tweetbot", "Twitter"};
    QTest::newRow("web") << QStringList{}
                         << "https://share.example/share?text=" + kShareText + "&url=" + site
                         << QStringList{"Tweetbot", "Twitter"};
}

void ShareTest::shareRoutes()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, opened);
    QFETCH(QStringList, lookups);

    Screen s;
    s.c().view();
    for (const QString& name : installed)
        s.workspace.installed.insert(name, "/usr/share/applications/" + name + ".desktop");
    // answer supplies the status reply from which the current track is taken.
    s.answer(QStringLiteral("A+B - Rock & Roll"));
    s.popover.shown = true;

    s.c().tweet();
    QCOMPARE(s.workspace.opened.size(), 1);
    QCOMPARE(QString::fromLatin1(s.workspace.opened.first().toEncoded()), opened);
    // The lookups show the order: Twitter is looked up only after Tweetbot was not found.
    QCOMPARE(s.workspace.lookups, lookups);
    QCOMPARE(s.popover.closes, 1);
    QVERIFY(!s.popover.shown);
}

void ShareTest::shareDoesNothingWithoutATrack()
{
    Screen s;
    s.c().view();
    s.popover.shown = true;
    s.c().tweet();
    // With no track known, tweet opens nothing and leaves the popover open.
    QVERIFY(s.workspace.opened.isEmpty());
    QVERIFY(s.popover.shown);
}

void ShareTest::shareAbandonsALinkThatCannotBeFormed()
{
    Screen s;
    s.c().view();
    // The BEL character makes the link impossible to form, so nothing opens and the popover stays
    // open.
    s.answer(QStringLiteral("Artist - Bad\x07Song"));
    s.popover.shown = true;
    s.c().tweet();
    QVERIFY(s.workspace.opened.isEmpty());
    QVERIFY(s.popover.shown);
}

void ShareTest::storeOpensTheShopAndCloses()
{
    Screen s;
    s.c().view();
    s.popover.shown = true;
    // The store opens kStore and closes the popover once.
    s.c().viewStore();
    QCOMPARE(s.workspace.opened, QList<QUrl>{kStore});
    QCOMPARE(s.popover.closes, 1);
}

QTEST_MAIN(ShareTest)
#include "ShareTest.moc"
