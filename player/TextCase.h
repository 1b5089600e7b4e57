#pragma once

#include <QString>

// Upper-cases without regard to the locale, with the full Unicode mapping (ß becomes SS).
QString upperCased(const QString& text);

// Whether two texts are the same once both are in one Unicode normalisation form, so a
// precomposed and a decomposed é compare equal.
bool sameText(const QString& a, const QString& b);
