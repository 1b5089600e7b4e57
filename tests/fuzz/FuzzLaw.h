#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

// Stops the run when a law does not hold, naming it; libFuzzer then keeps the input that broke it
// as the reproducer.
inline void law(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "law broken: %s\n", what);
    std::abort();
}

// Whether the text has a UTF-8 form: every surrogate is half of a high-low pair. (A trip through
// QString::fromUtf8 would not tell, since it drops a leading byte order mark.)
inline bool isWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}
