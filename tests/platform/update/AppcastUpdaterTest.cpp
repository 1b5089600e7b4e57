/*
 * Runs AppcastUpdater end to end against a local HTTP server. The updater fetches through
 * BoundedHttp, then parses and evaluates the feed, shows a dialog and emits checkFinished. The
 * tests cover the dialog for each kind of response, the request headers sent, and that a second
 * check is ignored while one is running. They also check that a new result replaces the old
 * dialog, and that destroying the updater mid-request leaves no dialog shown.
 */
#include "platform/update/AppcastUpdater.h"

#include "LocalHttpServer.h"
#include "platform/update/UpdateDialog.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace std::chrono_literals;
using namespace UpdateDialogText;
using Response = LocalHttpServer::Response;

class AppcastUpdaterTest : public QObject
{
    Q_OBJECT

  private slots:
    void showsWhatTheFeedSays_data();
    void showsWhatTheFeedSays();
    void ignoresASecondCheckWhileOneIsUnderWay();
    void showsOneDialogAtATime();
    void aCheckMayOutliveItsUpdater();
};

namespace {

// A 400 ms time limit and a 4096-byte size limit. The "too large" and "no answer" rows depend on
// them, and so do the 600 ms waits, which outlast the time limit.
constexpr HttpLimits kTestLimits{400ms, 4096};

// The second item is always 1.0, below the 1.2 these tests run as, so the offered version is
// decided by the first item alone.
QByteArray feed(const QByteArray& version)
{
    return R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><title>Palmora )" +
           version + R"(</title><link>https://palmora.example/download</link>
<enclosure url="https://palmora.example/palmora.tar.gz" sparkle:version=")" +
           version + R"(" type="application/octet-stream"/></item>
<item><title>Palmora 1.0</title><enclosure sparkle:version="1.0"/></item>
</channel></rss>)";
}

// The informative text is rich text. Rendering it to plain text makes substring checks see what
// the user reads, not tags or entities.
QString shownDetail(const QMessageBox& box)
{
    QTextDocument document;
    document.setHtml(box.informativeText());
    return document.toPlainText();
}

// Polls until the spy has seen count signals, for up to 5 s. It returns false on timeout, so
// QVERIFY fails instead of the test hanging.
bool waitForCheck(QSignalSpy& finished, int count = 1)
{
    return QTest::qWaitFor([&] { return finished.count() >= count; }, 5000);
}

} // namespace

void AppcastUpdaterTest::showsWhatTheFeedSays_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail"); // a part of it
    QTest::addColumn<bool>("download");

    // The feed's 1.2.0 equals the running 1.2, so no download is offered.
    QTest::newRow("up to date") << Response{200, feed("1.2.0"), {}, false} << upToDate()
                                << "Palmora 1.2 is" << false;
    // 1.10 beats 1.2 numerically, and the item's link gives the Download button.
    QTest::newRow("newer") << Response{200, feed("1.10"), {}, false} << newerVersion()
                           << "Palmora 1.10 is now available; you have 1.2" << true;
    QTest::newRow("not found") << Response{404, "<html>Not Found</html>", {}, false} << failed()
                               << "HTTP 404" << false;
    // A non-2xx status fails the check even when the body is a valid feed, so 9.9 is never
    // offered.
    QTest::newRow("a feed in an error page")
        << Response{500, feed("9.9"), {}, false} << failed() << "HTTP 500" << false;
    QTest::newRow("malformed") << Response{200, feed("1.3").left(120), {}, false} << failed()
                               << "ends too early" << false;
    // 5000 padding bytes push the body past the 4096-byte limit.
    QTest::newRow("too large") << Response{200, feed("1.3") + QByteArray(5000, ' '), {}, false}
                               << failed() << "larger than 4096 bytes" << false;
    // As the expected reason shows, this response is never answered, so the check ends on the 400
    // ms limit.
    QTest::newRow("no answer") << Response{200, {}, {}, true} << failed()
                               << "did not answer in time" << false;
}

void AppcastUpdaterTest::showsWhatTheFeedSays()
{
    QFETCH(Response, response);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    QFETCH(bool, download);

    LocalHttpServer server;
    server.route("/appcast.xml", response);
    BoundedHttp http(QStringLiteral("Palmora/1.2"), kTestLimits);
    AppcastUpdater updater(server.url("/appcast.xml"), "1.2", http);
    QSignalSpy finished(&updater, &AppcastUpdater::checkFinished);

    // The check runs asynchronously: it is under way right after the call and over once
    // checkFinished arrives.
    updater.checkForUpdates();
    QVERIFY(updater.isChecking());
    QVERIFY(waitForCheck(finished));
    QVERIFY(!updater.isChecking());

    QMessageBox* box = updater.dialog();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), text);
    QVERIFY2(shownDetail(*box).contains(detail), qPrintable(box->informativeText()));
    bool hasDownload = false;
    // The Download button is optional, so its presence is found by scanning the buttons for its
    // text.
    for (QAbstractButton* button : box->buttons())
        hasDownload = hasDownload || button->text() == UpdateDialogText::download();
    QCOMPARE(hasDownload, download);
    box->close();

    QCOMPARE(server.requestCount(), 1);
    // Lowercasing makes the header-name match case-blind. The surrounding CRLFs pin the exact
    // header line, so the test checks the User-Agent given to BoundedHttp and that no cookies are
    // sent.
    const QByteArray head = server.requestHeads().constFirst().toLower();
    QVERIFY2(head.contains("\r\nuser-agent: palmora/1.2\r\n"), head.constData());
    QVERIFY(!head.contains("cookie"));
}

void AppcastUpdaterTest::ignoresASecondCheckWhileOneIsUnderWay()
{
    LocalHttpServer server;
    server.route("/slow.xml", {200, {}, {}, true});
    BoundedHttp http(QStringLiteral("Palmora/1.2"), kTestLimits);
    AppcastUpdater updater(server.url("/slow.xml"), "1.2", http);
    QSignalSpy finished(&updater, &AppcastUpdater::checkFinished);

    updater.checkForUpdates();
    // Waiting until the server has the request makes the second call certain to overlap the first.
    QTRY_COMPARE(server.requestCount(), 1);
    updater.checkForUpdates();
    QVERIFY(waitForCheck(finished));
    QTest::qWait(600); // a second check would have asked and ended by now
    QCOMPARE(server.requestCount(), 1);
    // One request and one finished signal mean the overlapping call was dropped, not queued.
    QCOMPARE(finished.count(), 1);

    // Once the first has ended, the next one goes ahead.
    updater.checkForUpdates();
    QVERIFY(waitForCheck(finished, 2));
    QCOMPARE(server.requestCount(), 2);
}

void AppcastUpdaterTest::showsOneDialogAtATime()
{
    LocalHttpServer server;
    server.route("/appcast.xml", {200, feed("1.3"), {}, false});
    // Default limits are used here, since this test needs neither a timeout nor a tiny body limit.
    BoundedHttp http(QStringLiteral("Palmora/1.2"));
    AppcastUpdater updater(server.url("/appcast.xml"), "1.2", http);
    QSignalSpy finished(&updater, &AppcastUpdater::checkFinished);

    updater.checkForUpdates();
    QVERIFY(waitForCheck(finished));
    QPointer<QMessageBox> first = updater.dialog();
    updater.checkForUpdates();
    QVERIFY(waitForCheck(finished, 2));

    // The first dialog is deleted once the second result arrives. QTRY allows for deletion that
    // finishes after the signal.
    QTRY_VERIFY(first.isNull());
    QVERIFY(updater.dialog());
    QVERIFY(updater.dialog()->isVisible());
    const auto visibleBoxes = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox*>(window) && window->isVisible();
        return count;
    };
    QCOMPARE(visibleBoxes(), 1);
}

void AppcastUpdaterTest::aCheckMayOutliveItsUpdater()
{
    LocalHttpServer server;
    server.route("/slow.xml", {200, {}, {}, true});
    // The network manager is the application's, so it outlives the updater.
    BoundedHttp http(QStringLiteral("Palmora/1.2"), kTestLimits);
    auto updater = std::make_unique<AppcastUpdater>(server.url("/slow.xml"), "1.2", http);
    updater->checkForUpdates();
    QTRY_COMPARE(server.requestCount(), 1);
    // The updater is destroyed while its request is still pending on the server.
    updater.reset();
    QTest::qWait(600); // past the time limit, when the request ends
    // Even after the request ends, no visible message box may appear for the destroyed updater.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox*>(window) || !window->isVisible());
}

// QTEST_MAIN rather than the GUI-less form, because the dialogs are widgets.
QTEST_MAIN(AppcastUpdaterTest)
#include "AppcastUpdaterTest.moc"
