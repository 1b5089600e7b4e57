#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The desktop's launch feedback on X11 (the freedesktop startup notification): the message that
// ends a launch, and its pieces as the client messages that carry it.

// "remove: ID=" and the launch's id, quoted (its quotes and backslashes escaped).
QByteArray startupRemoveMessage(const QString& id);

// The message with its closing NUL, in the 20-byte pieces of the client messages that carry it;
// the last piece padded with NULs.
QList<QByteArray> startupMessagePieces(const QByteArray& message);
