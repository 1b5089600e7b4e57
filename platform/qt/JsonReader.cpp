#include "platform/qt/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <charconv>
#include <limits>

namespace {

// Deeper nesting than any status document has; the limit keeps a hostile one off the stack.
constexpr int kDeepestNesting = 512;
// Stands in for a lone surrogate half, which cannot form a character on its own.
constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Reader
{
  public:
    explicit Reader(QByteArrayView text)
        : m_text(text)
    {
    }

    std::optional<QJsonValue> document()
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        std::optional<QJsonValue> value = readValue(0);
        skipSpace();
        // Any trailing text rejects the whole document: for "1 2", 1 is read, the scan stops at
        // "2", and nothing is returned.
        if (m_at != m_text.size())
            return std::nullopt;
        return value;
    }

  private:
    bool atEnd() const { return m_at >= m_text.size(); }
    // Past the end, '\0' matches no case, quote or digit, so each reader stops there without a
    // bounds check of its own.
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    bool takeWord(QByteArrayView word)
    {
        // Space is not skipped here, since readValue has already skipped it. "tru" fails at once,
        // while "truex" matches "true" and is then rejected by the "x" that follows.
        if (!m_text.sliced(m_at).startsWith(word))
            return false;
        m_at += word.size();
        return true;
    }

    std::optional<QJsonValue> readValue(int depth)
    {
        // The top value is at depth 0 and each container's members are one level deeper. A value
        // at depth 513 fails, so a container at depth 512 can only be empty.
        if (depth > kDeepestNesting)
            return std::nullopt;
        skipSpace();
        switch (peek()) {
        case '{':
            return readObject(depth);
        case '[':
            return readArray(depth);
        case '"': {
            std::optional<QString> text = readString();
            return text ? std::optional<QJsonValue>(*text) : std::nullopt;
        }
        case 't':
            return takeWord("true") ? std::optional<QJsonValue>(true) : std::nullopt;
        case 'f':
            return takeWord("false") ? std::optional<QJsonValue>(false) : std::nullopt;
        case 'n':
            return takeWord("null") ? std::optional<QJsonValue>(QJsonValue::Null) : std::nullopt;
        default:
            return readNumber();
        }
    }

    std::optional<QJsonValue> readObject(int depth)
    {
        ++m_at; // {
        QJsonObject object;
        if (take('}'))
            return object;
        do {
            skipSpace();
            if (peek() != '"')
                return std::nullopt;
            const std::optional<QString> name = readString();
            if (!name || !take(':'))
                return std::nullopt;
            std::optional<QJsonValue> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated name keeps its last value, since QJsonObject::insert replaces the earlier
            // one.
            object.insert(*name, *value);
        } while (take(','));
        return take('}') ? std::optional<QJsonValue>(object) : std::nullopt;
    }

    std::optional<QJsonValue> readArray(int depth)
    {
        ++m_at; // [
        QJsonArray array;
        if (take(']'))
            return array;
        do {
            std::optional<QJsonValue> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            array.append(*value);
        } while (take(','));
        return take(']') ? std::optional<QJsonValue>(array) : std::nullopt;
    }

    // At the opening quote. Raw bytes are decoded a run at a time, between the escapes; a run is
    // never cut inside a UTF-8 sequence, as a backslash is never part of one.
    std::optional<QString> readString()
    {
        ++m_at; // "
        QString text;
        qsizetype run = m_at;
        // Decodes the bytes from run up to m_at. Invalid UTF-8 is left to QString::fromUtf8, which
        // puts replacement characters in its place.
        const auto endRun = [&] { text += QString::fromUtf8(m_text.sliced(run, m_at - run)); };
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                endRun();
                ++m_at;
                return text;
            }
            if (c != '\\') {
                ++m_at;
                continue;
            }
            endRun();
            ++m_at;
            if (!readEscape(text))
                return std::nullopt;
            run = m_at;
        }
        return std::nullopt;
    }

    // After the backslash.
    bool readEscape(QString& text)
    {
        if (atEnd())
            return false;
        const char c = peek();
        ++m_at;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            text += QLatin1Char(c);
            return true;
        case 'b':
            text += u'\b';
            return true;
        case 'f':
            text += u'\f';
            return true;
        case 'n':
            text += u'\n';
            return true;
        case 'r':
            text += u'\r';
            return true;
        case 't':
            text += u'\t';
            return true;
        case 'u':
            return readUnicodeEscape(text);
        // Any other escape, such as \x or \', rejects the document.
        default:
            return false;
        }
    }

    std::optional<char32_t> readHexUnit()
    {
        // Exactly four bytes must remain, and from_chars must consume all four, so a short group
        // such as "12G4" fails.
        if (m_at + 4 > m_text.size())
            return std::nullopt;
        unsigned unit = 0;
        const char* begin = m_text.data() + m_at;
        const auto [end, error] = std::from_chars(begin, begin + 4, unit, 16);
        if (error != std::errc() || end != begin + 4)
            return std::nullopt;
        m_at += 4;
        return char32_t(unit);
    }

    // After "\u": one code unit, or a surrogate pair written as two escapes. Half a pair stands
    // for no character, and reads as U+FFFD.
    bool readUnicodeEscape(QString& text)
    {
        const std::optional<char32_t> unit = readHexUnit();
        if (!unit)
            return false;
        if (isHighSurrogate(*unit) && m_text.sliced(m_at).startsWith("\\u")) {
            const qsizetype back = m_at;
            m_at += 2;
            const std::optional<char32_t> low = readHexUnit();
            if (!low)
                return false;
            if (isLowSurrogate(*low)) {
                text += QChar(char16_t(*unit));
                text += QChar(char16_t(*low));
                return true;
            }
            m_at = back; // the next escape is a character of its own
        }
        text += (isHighSurrogate(*unit) || isLowSurrogate(*unit)) ? QChar(kReplacement)
                                                                  : QChar(char16_t(*unit));
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<QJsonValue> readNumber()
    {
        const qsizetype start = m_at;
        // The minus is the only sign allowed, so a leading '+' or '.' fails.
        const bool negative = peek() == '-';
        if (negative)
            ++m_at;
        const qsizetype integerStart = m_at;
        // A leading zero ends the integer part, so "012" reads 0, and the '1' after it then fails
        // the document.
        if (peek() == '0')
            ++m_at;
        else if (!skipDigits())
            return std::nullopt;
        // The integer's digits after the sign, a lone '0' included; outOfRange places the first
        // digit from this count.
        const qsizetype integerDigits = m_at - integerStart;
        if (peek() == '.') {
            ++m_at;
            if (!skipDigits())
                return std::nullopt;
        }
        const qsizetype mantissaEnd = m_at;
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!skipDigits())
                return std::nullopt;
        }
        const char* begin = m_text.data() + start;
        const char* end = m_text.data() + m_at;
        double value = 0;
        // On result_out_of_range, from_chars leaves value untouched but still reports how far it
        // read, so the case is judged below from the digits themselves.
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (stop != end)
            return std::nullopt;
        if (error == std::errc::result_out_of_range)
            value = outOfRange(integerStart, integerDigits, mantissaEnd, negative);
        else if (error != std::errc())
            return std::nullopt;
        return QJsonValue(value);
    }

    bool skipDigits()
    {
        const qsizetype start = m_at;
        while (isDigit(peek()))
            ++m_at;
        return m_at > start;
    }

    // A number too large for a double is an infinity, one too small a zero: which it is follows
    // from the place of its first significant digit, shifted by the exponent.
    double outOfRange(qsizetype integerStart,
                      qsizetype integerDigits,
                      qsizetype mantissaEnd,
                      bool negative) const
    {
        // For example, with "1e400" place stays 0 and 0 + 400 > 0 gives infinity. With
        // "0.001e-400" each of the three zeros lowers place, to -3, and -3 - 400 gives zero.
        qsizetype place = integerDigits - 1; // the power of ten of the mantissa's first digit
        bool significant = false;
        for (qsizetype i = integerStart; i < mantissaEnd && !significant; ++i) {
            const char c = m_text[i];
            significant = c != '0' && c != '.';
            if (c == '0')
                --place;
        }
        if (!significant)
            return negative ? -0.0 : 0.0;
        long long exponent = 0;
        if (mantissaEnd < m_at) {
            const char* begin = m_text.data() + mantissaEnd + 1;
            if (*begin == '+')
                ++begin;
            // Saturates: an exponent of a thousand digits is as out of range as one of four.
            if (std::from_chars(begin, m_text.data() + m_at, exponent).ec != std::errc())
                exponent = *begin == '-' ? std::numeric_limits<int>::min()
                                         : std::numeric_limits<int>::max();
        }
        const double magnitude =
            place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }

    // Only viewed, not copied, so the bytes must outlive the Reader; readJsonValue parses them at
    // once. Readers move m_at forward, and only readUnicodeEscape moves it back.
    const QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<QJsonValue> readJsonValue(QByteArrayView text)
{
    return Reader(text).document();
}
