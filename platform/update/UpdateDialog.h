#pragma once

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

// What the dialog says, in one place, in the listener's language.
namespace UpdateDialogText {
QString windowTitle();
QString upToDate();
QString upToDateDetail(const QString& currentVersion);
QString newerVersion();
QString newerVersionDetail(const QString& newestVersion, const QString& currentVersion);
QString failed();
QString download();
QString releaseNotes();
QString later();
} // namespace UpdateDialogText
