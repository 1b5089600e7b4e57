#pragma once

#include <QString>
#include <QUrl>

// Text from outside (an argument, a server's status line, GStreamer's error text, a title) made
// safe to print on a terminal or in a log.

// Each control character (an escape sequence's ESC, a newline, DEL, a C1 control) written as
// \xHH, so a line stays one line and cannot drive the terminal.
QString escapeControls(const QString& text);

// The text with the user name and password of every address in it (scheme://user:password@host)
// replaced by "***", so a log or a message never shows a station's credentials.
QString redactCredentials(const QString& text);

// The address as printed: in full, but without its user name and password.
QString redactedUrl(const QUrl& url);

// Writes "Palmora: " and the line, its control characters escaped, to standard error, and flushes
// it: what a listener is told in the terminal, in English like everything Palmora prints.
void printNotice(const QString& line);
