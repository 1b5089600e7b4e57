/*
 * Stands in for desktop notifications, keeping each delivered title and subtitle in order for the
 * test to inspect.
 */
#pragma once

#include "platform/NotificationCenter.h"

#include <QList>
#include <QPair>
#include <QString>

// Records each delivered notification as (title, subtitle).
class FakeNotificationCenter : public NotificationCenter
{
  public:
    void deliver(const QString& title, const QString& subtitle) override
    {
        delivered.append({title, subtitle});
    }

    QList<QPair<QString, QString>> delivered;
};
