#include "station/StreamTitle.h"

std::shared_ptr<const Track> trackFromStreamTitle(const QString& text)
{
    // An over-long text is refused whole, as an over-long status answer is, rather than cut.
    if (text.size() > kMaxStreamTitleBytes || text.toUtf8().size() > kMaxStreamTitleBytes)
        return nullptr;
    std::shared_ptr<const Track> record = Track::fromStatusTitle(text);
    // Stations with nothing set send an empty block or the bare separator between two blanks.
    if (record->title()->trimmed().isEmpty() && record->artist()->trimmed().isEmpty())
        return nullptr;
    return record;
}
