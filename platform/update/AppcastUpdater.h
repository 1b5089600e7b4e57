#pragma once

#include "platform/Updater.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Updater that reads an appcast feed, compares its newest version with the running one and says
// so in a small non-modal dialog. It never downloads or runs anything: a newer version only
// offers its download page in the browser.
class AppcastUpdater : public QObject, public Updater
{
    Q_OBJECT

  public:
    AppcastUpdater(QUrl feedURL, QString currentVersion, QObject* parent = nullptr);

    void checkForUpdates(QObject* sender) override;

  private:
    const QUrl m_feedURL;
    const QString m_currentVersion;
};
