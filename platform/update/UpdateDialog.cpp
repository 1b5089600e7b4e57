#include "platform/update/UpdateDialog.h"

#include "config/Config.h"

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

} // namespace

QMessageBox*
makeUpdateDialog(const UpdateCheckResult& result, const LinkOpener& openLink, QWidget* parent)
{
    using namespace UpdateDialogText;
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(kWindowTitle);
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
        box->setText(kUpToDate);
        setDetail(kUpToDateDetail.arg(result.currentVersion));
        box->addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Kind::NewerVersion: {
        box->setIcon(QMessageBox::Information);
        box->setText(kNewerVersion);
        setDetail(kNewerVersionDetail.arg(result.newest.version, result.currentVersion));
        const AppcastItem& item = result.newest;
        addLinkButton(box, kDownload, QMessageBox::AcceptRole, item.downloadPage, openLink);
        if (item.releaseNotesLink != item.downloadPage)
            addLinkButton(box, kReleaseNotes, QMessageBox::HelpRole, item.releaseNotesLink,
                          openLink);
        box->setEscapeButton(box->addButton(kLater, QMessageBox::RejectRole));
        break;
    }
    case UpdateCheckResult::Kind::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(kFailed);
        setDetail(result.reason);
        box->addButton(QMessageBox::Ok);
        break;
    }
    return box;
}
