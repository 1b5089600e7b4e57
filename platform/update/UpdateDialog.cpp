#include "platform/update/UpdateDialog.h"

#include "config/Config.h"
#include "config/Names.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A button that opens a link from the feed, added only when the link is one the browser may get:
// an absolute http or https address.
void addLinkButton(QMessageBox* box,
                   const QString& label,
                   QMessageBox::ButtonRole role,
                   const QUrl& link,
                   const LinkOpener& openLink)
{
    if (!isHttpURL(link))
        return;
    QPushButton* button = box->addButton(label, role);
    QObject::connect(button, &QPushButton::clicked, box, [openLink, link] {
        if (isHttpURL(link))
            openLink(link);
    });
}

const QString kAppName = QString::fromLatin1(kApplicationName);

} // namespace

namespace UpdateDialogText {
QString windowTitle()
{
    //: The window's title; %1 is the application's name.
    return QCoreApplication::translate("UpdateDialog", "%1 Update").arg(kAppName);
}
QString upToDate()
{
    return QCoreApplication::translate("UpdateDialog", "You're up to date!");
}
QString upToDateDetail(const QString& currentVersion)
{
    //: %1 is the application's name, %2 the version running.
    return QCoreApplication::translate("UpdateDialog", "%1 %2 is the newest version available.")
        .arg(kAppName, currentVersion);
}
QString newerVersion()
{
    //: %1 is the application's name.
    return QCoreApplication::translate("UpdateDialog", "A new version of %1 is available!")
        .arg(kAppName);
}
QString newerVersionDetail(const QString& newestVersion, const QString& currentVersion)
{
    //: %1 is the application's name, %2 the newest version, %3 the version running.
    return QCoreApplication::translate("UpdateDialog", "%1 %2 is now available; you have %3.")
        .arg(kAppName, newestVersion, currentVersion);
}
QString failed()
{
    return QCoreApplication::translate("UpdateDialog", "Update check failed");
}
QString download()
{
    return QCoreApplication::translate("UpdateDialog", "Download");
}
QString releaseNotes()
{
    return QCoreApplication::translate("UpdateDialog", "Release Notes");
}
QString later()
{
    return QCoreApplication::translate("UpdateDialog", "Later");
}
} // namespace UpdateDialogText

QMessageBox*
makeUpdateDialog(const UpdateCheckResult& result, const LinkOpener& openLink, QWidget* parent)
{
    using namespace UpdateDialogText;
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(windowTitle());
    box->setTextFormat(Qt::PlainText);
    // The detail carries text from the feed and the network; it is shown as written, never read
    // as markup. The informative label guesses its format, so it always gets escaped rich text
    // (with ordinary spaces, so a long reason still wraps).
    const auto setDetail = [box](const QString& detail) {
        box->setInformativeText(QStringLiteral("<p>%1</p>").arg(detail.toHtmlEscaped()));
    };

    switch (result.kind) {
    case UpdateCheckResult::Kind::UpToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(upToDate());
        setDetail(upToDateDetail(result.currentVersion));
        box->addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Kind::NewerVersion: {
        box->setIcon(QMessageBox::Information);
        box->setText(newerVersion());
        setDetail(newerVersionDetail(result.newest.version, result.currentVersion));
        const AppcastItem& item = result.newest;
        addLinkButton(box, download(), QMessageBox::AcceptRole, item.downloadPage, openLink);
        if (item.releaseNotesLink != item.downloadPage)
            addLinkButton(box, releaseNotes(), QMessageBox::HelpRole, item.releaseNotesLink,
                          openLink);
        box->setEscapeButton(box->addButton(later(), QMessageBox::RejectRole));
        break;
    }
    case UpdateCheckResult::Kind::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(failed());
        setDetail(result.reason);
        box->addButton(QMessageBox::Ok);
        break;
    }
    return box;
}
