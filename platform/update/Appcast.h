#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// One release listed in an appcast feed.
struct AppcastItem
{
    QString version; // what is compared with the running version
    QString title;
    QUrl releaseNotesLink; // the release notes, or the item's link when it names none
    QUrl downloadPage;     // the item's link: a page to read, never a file we fetch

    bool operator==(const AppcastItem&) const = default;
};

struct AppcastParseResult
{
    QList<AppcastItem> items; // the items that carry a version, in feed order
    QString error;            // why the feed could not be read; empty when it was
};

// The namespace of the appcast's own elements and attributes.
inline constexpr QStringView kAppcastNamespace =
    u"http://www.andymatuschak.org/xml-namespaces/sparkle";

// Reads an RSS 2.0 appcast. An item's version is its short version string when it has one, else
// its version, each either an element of the appcast namespace or an attribute of its
// <enclosure>. Items without a version are skipped; a feed with none, a feed that is not RSS,
// a malformed one and one that declares a DTD are errors.
AppcastParseResult parseAppcast(const QByteArray& xml);

// The item with the latest version; the first of equals. None for an empty list.
std::optional<AppcastItem> newestItem(const QList<AppcastItem>& items);
