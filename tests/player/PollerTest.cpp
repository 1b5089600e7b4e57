/*
 * Tests the controller's now-playing poll. One request goes out when the view loads, then one on
 * each tick of a repeating three-second manual timer, answered or not. An answer's title is split
 * at " - " into artist and title, and the labels show both upper-cased as plain text. A new track
 * is announced only when it is new and the popover is closed, playback is on and the setting
 * allows it. Bad answers change nothing, and an answer to an older request never replaces a newer
 * one. Several tests clear the load request first, so that only their own answers count.
 */
#include "PlayerScreen.h"

// The now-playing poller: labels, stored track and notifications.
class PollerTest : public QObject
{
    Q_OBJECT

  private slots:
    void pollsAtOnceThenEveryThreeSeconds();
    void newTracks_data();
    void newTracks();
    void announcementsFollowTheSetting();
    void failuresChangeNothing();
    void anOlderAnswerNeverReplacesANewerOne();
    void labelsAreUpperCasedAndPlain();
};

void PollerTest::pollsAtOnceThenEveryThreeSeconds()
{
    Screen s;
    QVERIFY(!s.pollTimer().isActive());
    s.c().view();
    QCOMPARE(s.http.urls, QList<QUrl>{kStatus});
    QVERIFY(s.pollTimer().isActive());
    QVERIFY(s.pollTimer().repeating);
    QCOMPARE(s.pollTimer().interval, std::chrono::milliseconds(3000));
    // The first request is still unanswered: each tick asks again regardless.
    s.pollTimer().fire();
    s.pollTimer().fire();
    // Three requests in all: one from loading the view and one for each tick.
    QCOMPARE(s.http.urls, QList<QUrl>({kStatus, kStatus, kStatus}));
}

void PollerTest::newTracks_data()
{
    // Each step: a status title answered, whether the popover is shown and whether the listener
    // has paused at that moment. Expected: the notifications delivered and the stored artist.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<bool>>("popoverShown");
    QTest::addColumn<QList<bool>>("paused");
    QTest::addColumn<QStringList>("notified");
    QTest::addColumn<QString>("storedArtist");

    QTest::newRow("first record, popover closed")
        << QStringList{"A - Song"} << QList<bool>{false} << QList<bool>{false}
        << QStringList{"Song/A"} << "A";
    // A title first answered while the popover is shown is not announced later when the popover
    // closes, since the same title is then no longer new.
    QTest::newRow("first record, popover shown, then closed")
        << QStringList{"A - Song", "A - Song"} << QList<bool>{true, false}
        << QList<bool>{false, false} << QStringList{} << "A";
    QTest::newRow("same title twice")
        << QStringList{"A - Song", "A - Song"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Song/A"} << "A";
    // Novelty goes by title alone: a new artist with the same title is not announced, yet the
    // stored artist still changes to B.
    QTest::newRow("same title, another artist")
        << QStringList{"A - Song", "B - Song"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Song/A"} << "B";
    // Two arrives while paused and is not announced; after resuming, Two is still the same title,
    // so only Three is announced.
    QTest::newRow("new title while paused, then resumed")
        << QStringList{"A - One", "A - Two", "A - Two", "A - Three"}
        << QList<bool>{false, false, false, false} << QList<bool>{false, true, false, false}
        << QStringList{"One/A", "Three/A"} << "A";
    QTest::newRow("new title while shown")
        << QStringList{"A - One", "B - Two", "B - Two"} << QList<bool>{false, true, false}
        << QList<bool>{false, false, false} << QStringList{"One/A"} << "B";
    // Composed and decomposed forms of the same title count as one title, and the notification
    // keeps the form first received.
    QTest::newRow("precomposed then decomposed")
        << QStringList{"A - Caf\u00E9", "A - Cafe\u0301"} << QList<bool>{false, false}
        << QList<bool>{false, false} << QStringList{"Caf\u00E9/A"} << "A";
    // With no " - " separator the whole text becomes both the title and the artist.
    QTest::newRow("no separator: whole text both ways")
        << QStringList{"Station Jingle"} << QList<bool>{false} << QList<bool>{false}
        << QStringList{"Station Jingle/Station Jingle"} << "Station Jingle";
    QTest::newRow("as received, not upper-cased")
        << QStringList{"Los Palmeros - Caf\u00E9 del Mar"} << QList<bool>{false}
        << QList<bool>{false} << QStringList{"Caf\u00E9 del Mar/Los Palmeros"} << "Los Palmeros";
}

void PollerTest::newTracks()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, popoverShown);
    QFETCH(QList<bool>, paused);
    QFETCH(QStringList, notified);
    QFETCH(QString, storedArtist);

    Screen s;
    s.c().view();
    // Drops the request made by loading the view, so that pollAndAnswer answers only the requests
    // of each step.
    s.http.pending.clear();
    for (int i = 0; i < titles.size(); ++i) {
        s.popover.shown = popoverShown.at(i);
        // Toggles only when the state differs from the one wanted: when paused is true and the
        // player is playing, the two are equal, so playPause pauses.
        if (paused.at(i) == s.c().isPlaying())
            s.c().playPause();
        s.pollAndAnswer(titles.at(i));
    }
    QStringList delivered;
    for (const auto& [title, subtitle] : s.notifications.delivered)
        delivered << title + "/" + subtitle;
    QCOMPARE(delivered, notified);
    QCOMPARE(s.c().track()->artist(), std::optional<QString>(storedArtist));
}

void PollerTest::announcementsFollowTheSetting()
{
    Screen s;
    s.c().view();
    s.http.pending.clear();
    const QString key = QString::fromLatin1(kNotifyOnNewTrackKey);
    // The setting as it is at each new track, as the settings file reads it back.
    const QList<QVariant> setting{QVariant(), QStringLiteral("false"), false, true};
    const QStringList titles{"A - One", "A - Two", "A - Three", "A - Four"};
    for (int i = 0; i < titles.size(); ++i) {
        if (setting.at(i).isValid())
            s.defaults.setValue(key, setting.at(i));
        s.pollAndAnswer(titles.at(i));
    }
    QStringList delivered;
    for (const auto& [title, subtitle] : s.notifications.delivered)
        delivered << title;
    QCOMPARE(delivered, QStringList({"One", "Four"}));
    // Turned off, the tracks are still followed.
    QCOMPARE(s.c().track()->title(), std::optional<QString>(QStringLiteral("Four")));
}

void PollerTest::failuresChangeNothing()
{
    Screen s;
    s.c().view();
    // A refused request, a JSON array instead of an object, and a current_track that is a number
    // rather than an object.
    const HttpResult failures[] = {HttpFailure{QStringLiteral("refused")}, QJsonValue(QJsonArray()),
                                   QJsonValue(QJsonObject{{"current_track", 3}})};
    for (const HttpResult& failure : failures) {
        s.c().getTrack();
        while (s.http.completeNext(failure)) {
        }
    }
    QVERIFY(s.o().trackLabel->isHidden());
    // Before any good answer the loading label stays up and no track is stored.
    QVERIFY(!s.o().loadingLabel->isHidden());
    QVERIFY(!s.c().track());

    s.pollAndAnswer(QStringLiteral("Artist - Song"));
    for (const HttpResult& failure : failures) {
        s.c().getTrack();
        while (s.http.completeNext(failure)) {
        }
    }
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("SONG"));
    QCOMPARE(s.o().artistLabel->text(), QStringLiteral("ARTIST"));
    QVERIFY(!s.o().trackLabel->isHidden());
    // Failures after a good answer keep its labels and announce nothing more.
    QCOMPARE(s.notifications.delivered.size(), 1);
}

void PollerTest::anOlderAnswerNeverReplacesANewerOne()
{
    Screen s;
    s.c().view();
    s.pollTimer().fire(); // a second request while the first is unanswered
    QCOMPARE(s.http.pending.size(), size_t(2));
    // The newer request is answered first and the older one second; the later arrival of the older
    // answer must be ignored.
    QVERIFY(s.http.completeAt(1, statusWith(QStringLiteral("A - New"))));
    QVERIFY(s.http.completeAt(0, statusWith(QStringLiteral("A - Old"))));
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("NEW"));
    QCOMPARE(*s.c().track()->title(), QStringLiteral("New"));
    QCOMPARE(s.notifications.delivered.size(), 1);
    QCOMPARE(s.notifications.delivered.first().first, QStringLiteral("New"));

    // A failed newer answer does not make an older good one stale.
    s.pollTimer().fire();
    s.pollTimer().fire();
    // A failed answer to the newer request does not count as newer, so the older good answer still
    // updates the labels.
    QVERIFY(s.http.completeAt(1, HttpFailure{QStringLiteral("refused")}));
    QVERIFY(s.http.completeAt(0, statusWith(QStringLiteral("A - Next"))));
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("NEXT"));
}

void PollerTest::labelsAreUpperCasedAndPlain()
{
    Screen s;
    s.c().view();
    // Upper-casing uses full case mapping, so ß becomes SS, and markup in the title is shown as
    // text, not rendered.
    s.answer(QStringLiteral("Die Stra\u00DFe - <b>Caf\u00E9</b> del Mar"));
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("<B>CAF\u00C9</B> DEL MAR"));
    QCOMPARE(s.o().artistLabel->text(), QStringLiteral("DIE STRASSE"));
    QCOMPARE(s.o().trackLabel->textFormat(), Qt::PlainText);
    QVERIFY(!s.o().artistLabel->isHidden());
    QVERIFY(s.o().loadingLabel->isHidden());
}

QTEST_MAIN(PollerTest)
#include "PollerTest.moc"
