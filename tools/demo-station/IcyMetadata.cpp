/*
 * Encodes in-band title blocks and splices them into one listener's audio at a fixed byte
 * interval. IcyInterleaver carries two things across calls to wrap: how many audio bytes remain
 * before the next block, and which title was last sent. Because of that, block positions stay the
 * same however the audio is split into calls.
 */
#include "IcyMetadata.h"

namespace demostation {

namespace {

constexpr int kUnit = 16;
constexpr int kMaxUnits = 255;
const QByteArray kPrefix = "StreamTitle='";
const QByteArray kSuffix = "';";

// The longest prefix of `utf8` within `limit` bytes that does not end inside a character.
QByteArray cutAtCharacter(const QByteArray& utf8, qsizetype limit)
{
    if (utf8.size() <= limit)
        return utf8;
    qsizetype end = limit;
    // Continuation bytes are 10xxxxxx; back up to the start of the character that was cut.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

} // namespace

QByteArray icyTitleBlock(const QString& title)
{
    // 16 × 255 = 4080 bytes, less the 13-byte prefix and the 2-byte suffix, leaves 4065 bytes for
    // the title.
    const qsizetype room = qsizetype(kUnit) * kMaxUnits - kPrefix.size() - kSuffix.size();
    const QByteArray text = kPrefix + cutAtCharacter(title.toUtf8(), room) + kSuffix;
    // Rounds up: the title "Hi" gives 17 bytes of text, so 2 units and a 33-byte block.
    const qsizetype units = (text.size() + kUnit - 1) / kUnit;
    QByteArray block(1 + units * kUnit, '\0');
    block[0] = char(units);
    block.replace(1, text.size(), text);
    return block;
}

QByteArray icyEmptyBlock()
{
    return QByteArray(1, '\0');
}

// An interval below 1 is raised to 1, so the loop in wrap always makes progress.
IcyInterleaver::IcyInterleaver(int interval)
    : m_interval(qMax(1, interval))
    , m_untilBlock(m_interval)
{
}

QByteArray IcyInterleaver::wrap(QByteArrayView audio, const QString& title)
{
    QByteArray out;
    out.reserve(audio.size() + 1);
    while (!audio.isEmpty()) {
        const qsizetype take = qMin<qsizetype>(audio.size(), m_untilBlock);
        out += audio.first(take);
        audio = audio.sliced(take);
        m_untilBlock -= int(take);
        // The audio ran out before the next block was due; the remaining count carries over to the
        // next call.
        if (m_untilBlock > 0)
            break;
        if (m_sentTitle != title) {
            out += icyTitleBlock(title);
            m_sentTitle = title;
        } else {
            out += icyEmptyBlock();
        }
        m_untilBlock = m_interval;
    }
    return out;
}

} // namespace demostation
