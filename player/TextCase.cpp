#include "player/TextCase.h"

QString upperCased(const QString& text)
{
    // QString::toUpper works in the C locale and applies Unicode's special casings.
    return text.toUpper();
}

bool sameText(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}
