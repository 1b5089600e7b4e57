#include "platform/dbus/NotificationText.h"

QString escapeNotificationMarkup(const QString& text)
{
    return text;
}

QVariantList notifyArguments(const QString& title, const QString& subtitle, bool bodyMarkup)
{
    Q_UNUSED(bodyMarkup);
    return {title, subtitle};
}
