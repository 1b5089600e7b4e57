/*
 * Turns a play time into the history's label by comparing local calendar days against now.
 */
#include "history/TimeLabel.h"

#include <QCoreApplication>

QString playedAtLabel(const QDateTime& when, const QDateTime& now, const QLocale& locale)
{
    const QDateTime at = when.toLocalTime();
    const QDate today = now.toLocalTime().date();
    const QString time = locale.toString(at.time(), QLocale::ShortFormat);
    if (at.date() == today)
        return time;
    // Example: a track played at 23:50 yesterday, with now at 00:10, gives "Yesterday 23:50",
    // though only twenty minutes passed.
    if (at.date() == today.addDays(-1))
        return QCoreApplication::translate("History", "Yesterday %1").arg(time);
    return locale.toString(at.date(), QLocale::ShortFormat);
}
