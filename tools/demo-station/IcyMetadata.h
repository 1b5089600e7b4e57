#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace demostation {

// One in-band metadata block as listeners that asked with "Icy-MetaData: 1" read it: a length
// byte counting 16-byte units, then "StreamTitle='<title>';" in UTF-8, padded with NULs. The
// title goes in as it is, quotes included, with no escaping: readers take everything up to the
// first "';" as the title, as they do from other servers. A title too long for the 4080 bytes a
// block can hold is cut at a character boundary.
QByteArray icyTitleBlock(const QString& title);

// The block that says "no change": a single zero length byte.
QByteArray icyEmptyBlock();

// Interleaves one listener's stream: after every `interval` bytes of audio comes a block that
// carries the title when it is not the one this listener was last sent (so the first block always
// carries it), else the empty block.
class IcyInterleaver
{
  public:
    explicit IcyInterleaver(int interval);

    // The audio with the blocks due within it, `title` being the one on air now.
    QByteArray wrap(QByteArrayView audio, const QString& title);

  private:
    int m_interval;
    int m_untilBlock;
    std::optional<QString> m_sentTitle;
};

} // namespace demostation
