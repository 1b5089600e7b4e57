#include "station/Track.h"

#include <QStringList>

namespace {

const QString kSeparator = QStringLiteral(" - ");

// The embedding, override and isolate controls (U+202A to U+202E, U+2066 to U+2069) make a text
// show in an order other than its own: the title shown, notified and exported would differ from
// the one on air. The plain marks (U+200E, U+200F) only nudge neutral characters and stay.
bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString withoutBidiControls(QString text)
{
    text.removeIf(isBidiControl);
    return text;
}

} // namespace

Track::Track(std::optional<QString> title, std::optional<QString> artist)
    : m_title(std::move(title))
    , m_artist(std::move(artist))
{
}

std::shared_ptr<const Track> Track::fromJSON(const QJsonObject& document)
{
    const QJsonValue current = document.value(QLatin1String("current_track"));
    if (!current.isObject())
        return nullptr;
    const QJsonValue statusTitle = current.toObject().value(QLatin1String("title"));
    if (!statusTitle.isString())
        return nullptr;
    return fromStatusTitle(statusTitle.toString());
}

std::shared_ptr<const Track> Track::fromStatusTitle(const QString& statusTitle)
{
    // QString::split scans left to right and resumes after each match, keeping empty pieces:
    // exactly the non-overlapping split the status title needs.
    const QStringList pieces =
        withoutBidiControls(statusTitle).split(kSeparator, Qt::KeepEmptyParts);
    return std::make_shared<const Track>(pieces.last(), pieces.first());
}

void Track::fromResponse(const HttpResult& result,
                         const std::function<void(std::shared_ptr<const Track>)>& completion)
{
    const auto* body = std::get_if<QJsonValue>(&result);
    if (!body || !body->isObject()) {
        completion(nullptr);
        return;
    }
    completion(fromJSON(body->toObject()));
}
