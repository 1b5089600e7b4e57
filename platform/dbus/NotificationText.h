#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

// The text of a notification as the server receives it.

// The text as the bus can carry it: the bus takes UTF-8 up to the first NUL, so a NUL, which would
// cut the text short, and an unpaired surrogate, which has no UTF-8 form, each become U+FFFD.
QString busText(const QString& text);

// Escapes the characters a markup-reading server would take as markup (&, < and >), so the text
// shows as written.
QString escapeNotificationMarkup(const QString& text);

// The arguments of org.freedesktop.Notifications.Notify for a title and subtitle, as bus text, in
// place of the notification replacesId (0: none); the body is escaped when the server reads it as
// markup. Hints: the desktop entry, low urgency, the music category.
QVariantList notifyArguments(const QString& title,
                             const QString& subtitle,
                             bool bodyMarkup,
                             quint32 replacesId = 0);
