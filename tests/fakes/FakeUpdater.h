#pragma once

#include "platform/Updater.h"

#include <QList>
#include <QObject>

// Records the sender of each update check.
class FakeUpdater : public Updater
{
  public:
    void checkForUpdates(QObject* sender) override { senders << sender; }

    QList<QObject*> senders;
};
