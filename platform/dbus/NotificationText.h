#pragma once

#include <QString>
#include <QVariantList>

// The text of a notification as the server receives it.

// Escapes the characters a markup-reading server would take as markup (&, < and >), so the text
// shows as written.
QString escapeNotificationMarkup(const QString& text);

// The arguments of org.freedesktop.Notifications.Notify for a title and subtitle; the body is
// escaped when the server reads it as markup.
QVariantList notifyArguments(const QString& title, const QString& subtitle, bool bodyMarkup);
