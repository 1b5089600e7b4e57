#include "platform/update/VersionCompare.h"

#include <QList>
#include <QStringView>
#include <algorithm>

namespace {

// A version is a run of parts: numbers and words. Separators only end a part.
struct Part
{
    bool number = false;
    QStringView text; // a number's digits without leading zeros
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Parts are ASCII digit runs and letter runs; anything else separates them.
bool isPartChar(QChar c)
{
    return isDigit(c) || c.isLetter();
}

QList<Part> split(QStringView version)
{
    if (version.size() > 1 && (version.front() == u'v' || version.front() == u'V') &&
        isDigit(version.at(1)))
        version = version.mid(1);

    QList<Part> parts;
    qsizetype i = 0;
    while (i < version.size()) {
        const QChar c = version.at(i);
        if (!isPartChar(c)) {
            ++i;
            continue;
        }
        const bool number = isDigit(c);
        const qsizetype start = i;
        while (i < version.size() && isPartChar(version.at(i)) && isDigit(version.at(i)) == number)
            ++i;
        QStringView text = version.mid(start, i - start);
        while (number && text.size() > 1 && text.front() == u'0')
            text = text.mid(1);
        parts.append({number, text});
    }
    return parts;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Numbers of any length compare by digit count first, then digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(a.compare(b));
}

// What a part that one version has and the other lacks means: a number other than zero makes
// the longer version later, a word makes it a pre-release and so earlier.
int compareWithNothing(const Part& part)
{
    if (!part.number)
        return -1;
    return part.text == u"0" ? 0 : 1;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QList<Part> left = split(a);
    const QList<Part> right = split(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        int order = 0;
        if (i >= right.size())
            order = compareWithNothing(left.at(i));
        else if (i >= left.size())
            order = -compareWithNothing(right.at(i));
        else if (left.at(i).number != right.at(i).number)
            order = left.at(i).number ? 1 : -1; // "1.2.1" is after "1.2b1"
        else if (left.at(i).number)
            order = compareNumbers(left.at(i).text, right.at(i).text);
        else
            order = sign(left.at(i).text.compare(right.at(i).text, Qt::CaseInsensitive));
        if (order != 0)
            return order;
    }
    return 0;
}
