#pragma once

#include <QString>

// Writes one line to standard output and flushes it: the few diagnostics a listener may read.
void writeLine(const QString& line);
