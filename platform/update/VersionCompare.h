#pragma once

#include <QString>

// Orders version strings the way people read them: dotted numbers compare numerically ("1.10" is
// after "1.9"), missing parts count as zero ("1.2" equals "1.2.0"), letters mark a pre-release
// that comes before the release it leads to ("1.2b1" is before "1.2", after "1.1.9"), letter
// parts compare alphabetically ignoring case ("alpha" < "beta" < "rc"), and a leading "v" is
// ignored. Returns a negative number, zero or a positive number as a is before, equal to or after
// b.
int compareVersions(const QString& a, const QString& b);
