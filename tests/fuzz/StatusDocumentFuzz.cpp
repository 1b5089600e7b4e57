// The status document as the station serves it: a body decoded the way the HTTP client decodes
// it, mapped to a track, and the track's texts as a notification sends them over D-Bus. The same
// bytes as a title sent inside the stream go the same way.

#include "FuzzLaw.h"
#include "platform/dbus/NotificationText.h"
#include "platform/qt/QtHttpClient.h"
#include "station/StreamTitle.h"
#include "station/Track.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <cstddef>
#include <cstdint>

namespace {

// The title as it is shown: without the embedding, override and isolate controls, which a track
// leaves out so that what is shown reads as what is on air.
QString asShown(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

// What the bus library receives for a string: its UTF-8 bytes up to the first NUL. They must be
// the whole text, and must read back as the same text.
bool sendsIntact(const QString& text)
{
    return !text.contains(QChar(0)) && isWellFormed(text);
}

void checkBusStrings(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        law(sendsIntact(value.toString()), "every string sent on D-Bus is valid UTF-8, whole");
    } else if (value.typeId() == QMetaType::QStringList) {
        for (const QString& text : value.toStringList())
            law(sendsIntact(text), "every string sent on D-Bus is valid UTF-8, whole");
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            law(sendsIntact(it.key()), "every string sent on D-Bus is valid UTF-8, whole");
            checkBusStrings(it.value());
        }
    }
}

// Markup a server would read: a tag bracket, or an ampersand that starts none of our entities.
bool freeOfMarkup(const QString& body)
{
    if (body.contains(u'<') || body.contains(u'>'))
        return false;
    for (qsizetype at = body.indexOf(u'&'); at >= 0; at = body.indexOf(u'&', at + 1)) {
        const QStringView rest = QStringView(body).mid(at);
        if (!rest.startsWith(u"&amp;") && !rest.startsWith(u"&lt;") && !rest.startsWith(u"&gt;"))
            return false;
    }
    return true;
}

QString unescapeMarkup(QString body)
{
    return body.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

void checkNotification(const QString& title, const QString& artist)
{
    for (const bool bodyMarkup : {false, true}) {
        const QVariantList arguments = notifyArguments(title, artist, bodyMarkup);
        for (const QVariant& argument : arguments)
            checkBusStrings(argument);

        const QString summary = arguments.at(3).toString();
        const QString body = arguments.at(4).toString();
        if (sendsIntact(title))
            law(summary == title, "a title that can be sent is sent as written");
        if (!bodyMarkup && sendsIntact(artist))
            law(body == artist, "a plain-text body is sent as written");
        if (bodyMarkup) {
            law(freeOfMarkup(body), "the body is free of unescaped markup where the server "
                                    "reads markup");
            if (sendsIntact(artist))
                law(unescapeMarkup(body) == artist, "an escaped body reads as written");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QJsonValue> value = decodeJSON(body);
    const HttpResult result =
        value ? HttpResult(*value) : HttpResult(HttpFailure{QStringLiteral("not JSON")});

    int calls = 0;
    std::shared_ptr<const Track> record;
    Track::fromResponse(result, [&](std::shared_ptr<const Track> answer) {
        ++calls;
        record = std::move(answer);
    });
    law(calls == 1, "the completion comes exactly once");

    const QString streamText = asShown(QString::fromUtf8(body));
    if (const std::shared_ptr<const Track> inBand = trackFromStreamTitle(streamText)) {
        law(!inBand->title()->trimmed().isEmpty() || !inBand->artist()->trimmed().isEmpty(),
            "a title from the stream has something to show");
        law(streamText.startsWith(*inBand->artist()) && streamText.endsWith(*inBand->title()),
            "the artist starts the stream's title and the title ends it");
        checkNotification(*inBand->title(), *inBand->artist());
    }

    const QJsonValue statusTitle = value ? value->toObject()
                                               .value(QLatin1String("current_track"))
                                               .toObject()
                                               .value(QLatin1String("title"))
                                         : QJsonValue();
    law((record != nullptr) == statusTitle.isString(),
        "a record comes exactly when current_track.title is a string");
    if (!record)
        return 0;

    law(record->title() && record->artist(), "a mapped record has a title and an artist");
    const QString whole = asShown(statusTitle.toString());
    law(whole.startsWith(*record->artist()) && whole.endsWith(*record->title()),
        "the artist starts the status title and the title ends it");

    checkNotification(*record->title(), *record->artist());
    return 0;
}
