/*
 * Writes each line as UTF-8 and flushes at once, so a reader on a pipe sees it immediately.
 */
#include "StationLog.h"

#include <cstdio>

namespace demostation {

namespace {

void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void logLine(const QString& line)
{
    writeLine(stderr, QStringLiteral("demo-station: ") + line);
}

void announceLine(const QString& line)
{
    writeLine(stdout, line);
}

} // namespace demostation
