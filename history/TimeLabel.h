#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// When a track played, as a listener reads it at a glance, in the locale's own forms: the time
// alone for today ("14:32"), "Yesterday" and the time for the day before, else the date. Days are
// the local calendar's.
QString playedAtLabel(const QDateTime& when, const QDateTime& now, const QLocale& locale);
