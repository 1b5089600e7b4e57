/*
 * Each line is flushed at once, so a listener reading piped output sees it straight away.
 */
#include "player/Diagnostics.h"

#include "config/PrintedText.h"

#include <cstdio>

void writeLine(const QString& line)
{
    const QByteArray bytes = escapeControls(redactCredentials(line)).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}
