#pragma once

#include <QString>

namespace demostation {

// Writes one line to standard error at once, for people and for tests reading the log.
void logLine(const QString& line);

// Writes one line to standard output at once: the line scripts wait for.
void announceLine(const QString& line);

} // namespace demostation
