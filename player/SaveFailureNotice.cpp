/*
 * Reports a setting or a start-at-login change that could not be stored, as a printed line and a
 * desktop notification.
 */
#include "player/SaveFailureNotice.h"

#include "config/PrintedText.h"

#include <QCoreApplication>

SaveFailureNotice::SaveFailureNotice(NotificationCenter& notifications)
    : m_notifications(notifications)
{
}

void SaveFailureNotice::settingNotSaved(const QString& why)
{
    // m_settingTold makes this report once per object; later failures go unreported.
    if (m_settingTold)
        return;
    m_settingTold = true;
    printNotice(
        QStringLiteral("could not save a setting: %1; it holds until Palmora quits").arg(why));
    m_notifications.deliver(
        QCoreApplication::translate("SaveFailureNotice", "Setting not saved"),
        QCoreApplication::translate("SaveFailureNotice", "%1. Palmora keeps it until you quit.")
            .arg(why));
}

void SaveFailureNotice::startAtLoginNotChanged(bool enabled, const QString& why)
{
    // Unlike settingNotSaved, this reports every failure, with the heading chosen by the state
    // that was asked for.
    printNotice(startAtLoginFailureLine(enabled, why));
    m_notifications.deliver(
        enabled ? QCoreApplication::translate("SaveFailureNotice", "Start at Login not turned on")
                : QCoreApplication::translate("SaveFailureNotice", "Start at Login not turned off"),
        why);
}

QString startAtLoginFailureLine(bool enabled, const QString& why)
{
    // For example, enabled true with why "denied" gives "could not turn on Start at Login:
    // denied".
    return QStringLiteral("could not turn %1 Start at Login: %2")
        .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"), why);
}
