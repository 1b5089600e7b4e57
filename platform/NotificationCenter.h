#pragma once

#include <QString>

// Desktop notifications. Delivery never blocks and never fails loudly: without a notification
// service nothing happens.
class NotificationCenter
{
  public:
    virtual ~NotificationCenter() = default;
    // Shows a notification with this title and subtitle, both as plain text.
    virtual void deliver(const QString& title, const QString& subtitle) = 0;
};
