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

// Whether the text survives a trip through UTF-8 unchanged: no unpaired surrogate.
inline bool isWellFormed(const QString& text)
{
    return QString::fromUtf8(text.toUtf8()) == text;
}
