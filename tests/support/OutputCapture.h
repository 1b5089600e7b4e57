#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

// Captures what the process writes to one of its standard streams (STDOUT_FILENO or
// STDERR_FILENO) while it lives, or until its text is read.
class OutputCapture
{
  public:
    explicit OutputCapture(int descriptor)
        : m_descriptor(descriptor)
    {
        flush();
        m_file.open();
        m_saved = dup(m_descriptor);
        dup2(m_file.handle(), m_descriptor);
    }
    ~OutputCapture() { restore(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }
    QStringList lines() { return text().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

  private:
    void flush() { std::fflush(m_descriptor == STDERR_FILENO ? stderr : stdout); }
    void restore()
    {
        if (m_saved < 0)
            return;
        flush();
        dup2(m_saved, m_descriptor);
        close(m_saved);
        m_saved = -1;
    }

    const int m_descriptor;
    QTemporaryFile m_file;
    int m_saved = -1;
};
