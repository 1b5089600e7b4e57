/*
 * Tests makeUpdateDialog, which turns an UpdateCheckResult and a URL-opening callback into a
 * message box. The tests check its title, text, icon, button set and the detail as read. They also
 * check that each button calls the callback with its own link and closes the box, that feed text
 * is shown literally, and that the box is non-modal, parentless and deleted when closed.
 */
#include "platform/update/UpdateDialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextDocument>

using Kind = UpdateCheckResult::Kind;
using namespace UpdateDialogText;

class UpdateDialogTest : public QObject
{
    Q_OBJECT

  private slots:
    void showsTheResult_data();
    void showsTheResult();
    void buttonsOpenTheirLinks_data();
    void buttonsOpenTheirLinks();
    void feedTextIsNotMarkup();
    void isNonModalAndGoesAwayWhenClosed();
};

namespace {

// Mnemonic ampersands are removed and the list sorted, so comparisons ignore platform button order
// and shortcut markers.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text().remove(u'&');
    texts.sort();
    return texts;
}

// Matches on the same ampersand-free text and returns null when no button has it.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text().remove(u'&') == text)
            return button;
    }
    return nullptr;
}

// The detail as the user reads it.
QString shownDetail(const QMessageBox& box)
{
    QTextDocument document;
    document.setHtml(box.informativeText());
    return document.toPlainText();
}

// A newer result: 1.3 offered over the current 1.2, with an empty title. Empty strings give empty
// URLs.
UpdateCheckResult newer(const QString& page, const QString& notes)
{
    return {Kind::NewerVersion, "1.2", AppcastItem{"1.3", "", QUrl(notes), QUrl(page)}, {}};
}

} // namespace

void UpdateDialogTest::showsTheResult_data()
{
    QTest::addColumn<UpdateCheckResult>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("buttons"); // sorted
    QTest::addColumn<QMessageBox::Icon>("icon");

    const QString page = "https://palmora.example/download";
    const QString notes = "https://palmora.example/notes";
    const QString newerDetail = newerVersionDetail("1.3", "1.2");

    QTest::newRow("up to date") << UpdateCheckResult{Kind::UpToDate, "1.2", {}, {}} << upToDate()
                                << upToDateDetail("1.2") << QStringList{"OK"}
                                << QMessageBox::Information;
    // A distinct web page and web notes link produce all three buttons.
    QTest::newRow("newer, page and notes")
        << newer(page, notes) << newerVersion() << newerDetail
        << QStringList{download(), later(), releaseNotes()} << QMessageBox::Information;
    // Notes that point at the download page get no separate Release notes button.
    QTest::newRow("newer, notes on the download page")
        << newer(page, page) << newerVersion() << newerDetail << QStringList{download(), later()}
        << QMessageBox::Information;
    // Without a page there is nothing to open, so only Later remains.
    QTest::newRow("newer, no page") << newer("", "") << newerVersion() << newerDetail
                                    << QStringList{later()} << QMessageBox::Information;
    // file: and ftp: links get no buttons, while the https and http links elsewhere in this file
    // do.
    QTest::newRow("newer, links that are not web pages")
        << newer("file:///tmp/palmora.sh", "ftp://palmora.example/notes") << newerVersion()
        << newerDetail << QStringList{later()} << QMessageBox::Information;
    // A failure shows its reason verbatim as the detail, with a Warning icon.
    QTest::newRow("failed")
        << UpdateCheckResult{Kind::Failed, "1.2", {}, "the server answered HTTP 404"} << failed()
        << "the server answered HTTP 404" << QStringList{"OK"} << QMessageBox::Warning;
}

void UpdateDialogTest::showsTheResult()
{
    QFETCH(UpdateCheckResult, result);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    QFETCH(QStringList, buttons);
    QFETCH(QMessageBox::Icon, icon);

    // A no-op opener is enough here, and unique_ptr owns the box because it is never shown or
    // closed.
    std::unique_ptr<QMessageBox> box(makeUpdateDialog(result, [](const QUrl&) {}));
    QCOMPARE(box->windowTitle(), windowTitle());
    QCOMPARE(box->text(), text);
    QCOMPARE(shownDetail(*box), detail);
    QCOMPARE(buttonTexts(*box), buttons);
    QCOMPARE(box->icon(), icon);
}

void UpdateDialogTest::buttonsOpenTheirLinks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QUrl>("opened");

    QTest::newRow("download") << download() << QUrl("https://palmora.example/download");
    QTest::newRow("release notes") << releaseNotes() << QUrl("http://palmora.example/notes");
    // Later opens nothing, so an empty URL here stands for "no callback call".
    QTest::newRow("later") << later() << QUrl();
}

void UpdateDialogTest::buttonsOpenTheirLinks()
{
    QFETCH(QString, button);
    QFETCH(QUrl, opened);

    QList<QUrl> calls;
    // QPointer because the box deletes itself after the click. The http notes link shows that
    // plain http is accepted.
    QPointer<QMessageBox> box =
        makeUpdateDialog(newer("https://palmora.example/download", "http://palmora.example/notes"),
                         [&calls](const QUrl& url) { calls << url; });
    box->show();
    QAbstractButton* target = buttonNamed(*box, button);
    QVERIFY(target);
    target->click();

    // An empty expectation means zero callback calls, not one call with an empty URL.
    QCOMPARE(calls, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{opened});
    QTRY_VERIFY(box.isNull()); // every button closes the dialog
}

void UpdateDialogTest::feedTextIsNotMarkup()
{
    // The reason holds tags and an entity. An exact plain-text match proves they reach the box
    // escaped, not interpreted.
    const QString reason = "the feed is not well-formed XML (line 1: <b>bold</b> &amp;)";
    std::unique_ptr<QMessageBox> box(
        makeUpdateDialog({Kind::Failed, "1.2", {}, reason}, [](const QUrl&) {}));
    QCOMPARE(shownDetail(*box), reason);
}

void UpdateDialogTest::isNonModalAndGoesAwayWhenClosed()
{
    QPointer<QMessageBox> box =
        makeUpdateDialog({Kind::UpToDate, "1.2", {}, {}}, [](const QUrl&) {});
    box->show();
    QVERIFY(box->isVisible());
    // Non-modality is checked both through the modality property and through isModal.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!box->isModal());
    QVERIFY(!box->parent());
    box->close();
    QTRY_VERIFY(box.isNull());
}

QTEST_MAIN(UpdateDialogTest)
#include "UpdateDialogTest.moc"
