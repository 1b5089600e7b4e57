#pragma once

#include "config/Names.h"
#include "platform/update/UpdateCheck.h"

#include <functional>

class QMessageBox;
class QWidget;

// Hands a web link to the browser.
using LinkOpener = std::function<void(const QUrl&)>;

// Builds the non-modal dialog that shows a check's result; it deletes itself when closed. A newer
// version offers "Download" (its download page) and "Release Notes" when the feed gives web links
// for them; the buttons hand only http and https links to the opener.
QMessageBox* makeUpdateDialog(const UpdateCheckResult& result,
                              const LinkOpener& openLink,
                              QWidget* parent = nullptr);

// What the dialog says, in one place.
namespace UpdateDialogText {
inline const QString kWindowTitle = QLatin1String(kApplicationName) + QStringLiteral(" Update");
inline const QString kUpToDate = QStringLiteral("You're up to date!");
inline const QString kUpToDateDetail =
    QLatin1String(kApplicationName) + QStringLiteral(" %1 is the newest version available.");
inline const QString kNewerVersion =
    QStringLiteral("A new version of %1 is available!").arg(QLatin1String(kApplicationName));
inline const QString kNewerVersionDetail =
    QLatin1String(kApplicationName) + QStringLiteral(" %1 is now available; you have %2.");
inline const QString kFailed = QStringLiteral("Update check failed");
inline const QString kDownload = QStringLiteral("Download");
inline const QString kReleaseNotes = QStringLiteral("Release Notes");
inline const QString kLater = QStringLiteral("Later");
} // namespace UpdateDialogText
