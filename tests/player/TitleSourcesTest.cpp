#include "PlayerScreen.h"

// The track on air from two sources: the status document, and the title inside the stream.
class TitleSourcesTest : public QObject
{
    Q_OBJECT

  private slots:
    void sourceChoice_data();
    void sourceChoice();
    void aNewStreamTitleAsksAtOnce();
};

namespace {

const HttpResult kNoAnswer = HttpFailure{QStringLiteral("connection refused")};
const HttpResult kNotAStatus = QJsonValue(QJsonObject{{"error", "internal"}});

// One step of a script: "doc:T" the document answers with the status title T, "down" no answer,
// "shape" a JSON body that is no status document, "304" unchanged, "stream:T" the stream sends T.
void run(Screen& s, const QString& step)
{
    const QString argument = step.section(u':', 1);
    if (step.startsWith(QLatin1String("stream:"))) {
        emit s.player.streamTitle(argument);
        return;
    }
    const HttpResult result = step.startsWith(QLatin1String("doc:")) ? statusWith(argument)
                              : step == QLatin1String("down")        ? kNoAnswer
                              : step == QLatin1String("shape")       ? kNotAStatus
                                                                     : HttpResult(HttpUnchanged{});
    s.c().getTrack();
    while (s.http.completeNext(result)) {
    }
}

} // namespace

void TitleSourcesTest::sourceChoice_data()
{
    // Expected: the title label ("" while the banner still shows) and the titles announced.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("the document answers: it wins")
        << QStringList{"doc:A - One", "stream:B - Two", "doc:A - One"} << "ONE"
        << QStringList{"One"};
    QTest::newRow("the document is down: the stream's title")
        << QStringList{"doc:A - One", "down", "stream:B - Two"} << "TWO"
        << QStringList{"One", "Two"};
    QTest::newRow("the stream's title known, then the document goes down")
        << QStringList{"stream:B - Two", "doc:A - One", "down"} << "TWO"
        << QStringList{"One", "Two"};
    QTest::newRow("no status document in the answer: the stream's title")
        << QStringList{"doc:A - One", "shape", "stream:B - Two", "stream:B - Three"} << "THREE"
        << QStringList{"One", "Two", "Three"};
    QTest::newRow("down from launch: the stream's title ends the banner")
        << QStringList{"down", "stream:B - Two"} << "TWO" << QStringList{"Two"};
    QTest::newRow("the document returns: it wins again")
        << QStringList{"down", "stream:B - Two", "doc:A - One"} << "ONE"
        << QStringList{"Two", "One"};
    QTest::newRow("unchanged: the track stays, nothing announced")
        << QStringList{"doc:A - One", "304", "304"} << "ONE" << QStringList{"One"};
    QTest::newRow("unchanged after the stream's title stood in: the document wins again")
        << QStringList{"doc:A - One", "down", "stream:B - Two", "304"} << "ONE"
        << QStringList{"One", "Two", "One"};
    QTest::newRow("unchanged from a document of the wrong shape: still the stream's title")
        << QStringList{"shape", "stream:B - Two", "304"} << "TWO" << QStringList{"Two"};
    QTest::newRow("the same title from both: announced once")
        << QStringList{"doc:A - One", "down", "stream:A - One", "doc:A - One"} << "ONE"
        << QStringList{"One"};
    QTest::newRow("empty and blank stream titles: nothing to show")
        << QStringList{"down", "stream:", "stream:   ", "stream: - "} << "" << QStringList{};
    QTest::newRow("an empty stream title keeps the last one")
        << QStringList{"down", "stream:B - Two", "stream:", "down"} << "TWO" << QStringList{"Two"};
    QTest::newRow("no stream title: a failure changes nothing")
        << QStringList{"doc:A - One", "down", "shape"} << "ONE" << QStringList{"One"};
}

void TitleSourcesTest::sourceChoice()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QStringList, announced);

    Screen s;
    s.c().view();
    s.http.pending.clear();
    for (const QString& step : steps)
        run(s, step);
    // What a new stream title asked for is answered by the next step's answer, or not at all.
    s.http.pending.clear();

    QCOMPARE(s.o().trackLabel->isHidden() ? QString() : s.o().trackLabel->text(), shown);
    QCOMPARE(s.o().loadingLabel->isHidden(), !shown.isEmpty());
    QStringList delivered;
    for (const auto& [title, subtitle] : s.notifications.delivered)
        delivered << title;
    QCOMPARE(delivered, announced);
}

void TitleSourcesTest::aNewStreamTitleAsksAtOnce()
{
    Screen s;
    s.c().view();
    QVERIFY(s.http.completeNext(statusWith(QStringLiteral("A - One"))));
    const int starts = s.pollTimer().starts;

    emit s.player.streamTitle(QStringLiteral("A - Two"));
    QCOMPARE(s.http.urls.size(), 2);
    // The ticks keep their time, so that many listeners hearing one change do not poll in step.
    QCOMPARE(s.pollTimer().starts, starts);
    QVERIFY(s.pollTimer().isActive());

    // A repeat, or a text with nothing to show, is no news.
    emit s.player.streamTitle(QStringLiteral("A - Two"));
    emit s.player.streamTitle(QString());
    QCOMPARE(s.http.urls.size(), 2);
    // Until the document says so, it stands.
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("ONE"));
    QVERIFY(s.http.completeNext(statusWith(QStringLiteral("A - Two"))));
    QCOMPARE(s.o().trackLabel->text(), QStringLiteral("TWO"));
}

QTEST_MAIN(TitleSourcesTest)
#include "TitleSourcesTest.moc"
