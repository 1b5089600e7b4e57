#pragma once

#include <QString>

// Writes one line to standard output and flushes it: the few diagnostics a listener may read.
// What in it came from outside (a server's status line, GStreamer's error text) is printed with
// its control characters escaped and any address's credentials left out.
void writeLine(const QString& line);
