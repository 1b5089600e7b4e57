#pragma once

#include "platform/Updater.h"
#include "platform/qt/BoundedHttp.h"
#include "platform/update/UpdateCheck.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

// Updater that reads an appcast feed, compares its newest version with the running one and says
// so in a small non-modal dialog, one at a time. It never downloads or runs anything: a newer
// version only offers its download page in the browser. The feed comes through the application's
// bounded GETs; only the body of a 2xx answer is read as a feed.
class AppcastUpdater : public QObject, public Updater
{
    Q_OBJECT

  public:
    AppcastUpdater(QUrl feedURL,
                   QString currentVersion,
                   BoundedHttp& http,
                   QObject* parent = nullptr);
    ~AppcastUpdater() override;

    void checkForUpdates() override;

    bool isChecking() const { return m_checking; }
    // The result dialog on screen, if any.
    QMessageBox* dialog() const { return m_dialog; }

  signals:
    // A check ended and its dialog is shown.
    void checkFinished();

  private:
    void show(const UpdateCheckResult& result);

    BoundedHttp& m_http;
    const QUrl m_feedURL;
    const QString m_currentVersion;
    QPointer<QMessageBox> m_dialog;
    bool m_checking = false;
};
