/*
 * Builds the startup-notification "remove" message for a launch id and cuts it into fixed 20-byte
 * pieces for the client messages that carry it.
 */
#include "platform/x11/StartupMessage.h"

namespace {

constexpr qsizetype kPiece = 20;

} // namespace

QByteArray startupRemoveMessage(const QString& id)
{
    QByteArray quoted;
    for (const char c : id.toUtf8()) {
        // Escaping works byte by byte on the UTF-8. A multibyte sequence never contains these two
        // ASCII bytes, so it passes through unchanged.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

QList<QByteArray> startupMessagePieces(const QByteArray& message)
{
    QByteArray text = message;
    // The NUL belongs to the message, so a message of exactly 20 bytes yields two pieces, the
    // second one all NULs.
    text += '\0';
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size(); at += kPiece)
        pieces << text.mid(at, kPiece).leftJustified(kPiece, '\0');
    return pieces;
}
