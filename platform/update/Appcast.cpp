/*
 * Reads an RSS appcast with QXmlStreamReader in one pass. The prolog is walked token by token to
 * refuse a DTD, the root must be a plain rss element, and each item directly under a channel is
 * gathered into a RawItem by readItem and turned into an AppcastItem by toItem. Any XML error,
 * even after items were read, discards them all for an error message. newestItem then picks among
 * the items by compareVersions.
 */
#include "platform/update/Appcast.h"

#include "platform/update/VersionCompare.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

// The fields of one <item> as found, before choosing among the ways a version can be given.
struct RawItem
{
    QString title;
    QString link;
    QString releaseNotesLink;
    QString versionElement;
    QString shortVersionElement;
    QString versionAttribute;
    QString shortVersionAttribute;
};

QString text(QXmlStreamReader& reader)
{
    // Text inside child elements is dropped, and surrounding whitespace is trimmed.
    return reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

bool isAppcast(const QXmlStreamReader& reader, QStringView name)
{
    return reader.namespaceUri() == kAppcastNamespace && reader.name() == name;
}

bool isPlain(const QXmlStreamReader& reader, QStringView name)
{
    // Plain means no namespace at all, so a same-named element of another namespace does not
    // match.
    return reader.namespaceUri().isEmpty() && reader.name() == name;
}

void readEnclosure(QXmlStreamReader& reader, RawItem& item)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString ns = kAppcastNamespace.toString();
    // The first enclosure that names a version speaks for the item.
    if (item.versionAttribute.isEmpty() && item.shortVersionAttribute.isEmpty()) {
        // Only attributes in the appcast namespace count; a first enclosure with neither leaves
        // both empty, so a second one that has a version is read.
        item.versionAttribute = attributes.value(ns, QLatin1String("version")).trimmed().toString();
        item.shortVersionAttribute =
            attributes.value(ns, QLatin1String("shortVersionString")).trimmed().toString();
    }
    reader.skipCurrentElement();
}

RawItem readItem(QXmlStreamReader& reader)
{
    RawItem item;
    // Stops at the item's end tag; unknown children are skipped whole, and a repeated field keeps
    // its last value.
    while (reader.readNextStartElement()) {
        if (isPlain(reader, u"title"))
            item.title = text(reader);
        else if (isPlain(reader, u"link"))
            item.link = text(reader);
        else if (isPlain(reader, u"enclosure"))
            readEnclosure(reader, item);
        else if (isAppcast(reader, u"releaseNotesLink"))
            item.releaseNotesLink = text(reader);
        else if (isAppcast(reader, u"version"))
            item.versionElement = text(reader);
        else if (isAppcast(reader, u"shortVersionString"))
            item.shortVersionElement = text(reader);
        else
            reader.skipCurrentElement();
    }
    return item;
}

QString firstNonEmpty(std::initializer_list<QString> values)
{
    for (const QString& value : values) {
        if (!value.isEmpty())
            return value;
    }
    return {};
}

std::optional<AppcastItem> toItem(const RawItem& raw)
{
    // The short version string is the one people see, and the one the running version matches.
    const QString version = firstNonEmpty({raw.shortVersionElement, raw.shortVersionAttribute,
                                           raw.versionElement, raw.versionAttribute});
    // A version element 1234 with a shortVersionString attribute 1.2 gives 1.2; with none of the
    // four, the item is dropped.
    if (version.isEmpty())
        return std::nullopt;
    const QUrl link(raw.link, QUrl::StrictMode);
    // Without releaseNotesLink, the notes point at the link itself.
    const QUrl notes =
        raw.releaseNotesLink.isEmpty() ? link : QUrl(raw.releaseNotesLink, QUrl::StrictMode);
    return AppcastItem{version, raw.title, notes, link};
}

} // namespace

AppcastParseResult parseAppcast(const QByteArray& xml)
{
    // Whitespace only counts as empty.
    if (xml.trimmed().isEmpty())
        return {{}, QCoreApplication::translate("Appcast", "the feed is empty")};
    QXmlStreamReader reader(xml);
    AppcastParseResult result;

    // Walk the prolog by hand: a DTD could declare entities, and we take none.
    while (!reader.atEnd() && !reader.isStartElement()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            return {{}, QCoreApplication::translate("Appcast", "the feed declares a DTD")};
    }
    // A reader error before any element skips this check and is reported below.
    if (!reader.hasError() && !isPlain(reader, u"rss"))
        return {{}, QCoreApplication::translate("Appcast", "the feed is not an RSS feed")};

    while (!reader.hasError() && reader.readNextStartElement()) {
        if (!isPlain(reader, u"channel")) {
            reader.skipCurrentElement();
            continue;
        }
        // Only items directly under a channel are read; other children of rss and channel are
        // skipped whole.
        while (reader.readNextStartElement()) {
            if (!isPlain(reader, u"item")) {
                reader.skipCurrentElement();
                continue;
            }
            if (std::optional<AppcastItem> item = toItem(readItem(reader)))
                result.items.append(*item);
        }
    }
    // Read to the end so trailing garbage is caught as well.
    while (!reader.atEnd())
        reader.readNext();

    // Other errors are named with their line; a document cut short gets its own message.
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return {
            {},
            QCoreApplication::translate("Appcast", "the feed is not well-formed XML (line %1: %2)")
                .arg(reader.lineNumber())
                .arg(reader.errorString())};
    if (reader.hasError())
        return {{}, QCoreApplication::translate("Appcast", "the feed ends too early")};
    if (result.items.isEmpty())
        return {{}, QCoreApplication::translate("Appcast", "the feed lists no versions")};
    return result;
}

std::optional<AppcastItem> newestItem(const QList<AppcastItem>& items)
{
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : items) {
        // Only a strictly greater version replaces the current pick, so of 1.2, 1.3 and 1.3 the
        // first 1.3 is kept.
        if (!newest || compareVersions(item.version, newest->version) > 0)
            newest = item;
    }
    return newest;
}
