/*
 * Reads the few keys of a desktop entry's main group that decide whether it is an installed
 * application. parseDesktopEntry walks the text line by line and tracks whether it is inside the
 * first [Desktop Entry] group. It unescapes string values through unescape and keeps only Name,
 * Type, Hidden and NoDisplay. isInstalledApplication then judges the result.
 */
#include "platform/xdg/DesktopEntry.h"

#include <QList>
#include <QStringView>

namespace {

// Undoes the escapes string values may carry: \s \n \t \r and \\.
QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash as the last character has nothing to escape, so it is copied as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The index moves onto the escaped character here, so the loop's own increment continues
        // after it; a\sb gives "a b".
        switch (value.at(++i).unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default: // an unknown escape is kept as written
            out += c;
            out += value.at(i);
        }
    }
    return out;
}

} // namespace

DesktopEntry parseDesktopEntry(const QString& text)
{
    DesktopEntry entry;
    bool inGroup = false;
    bool groupSeen = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; a repeated one is an error we ignore.
            inGroup = !groupSeen && trimmed == u"[Desktop Entry]";
            groupSeen = groupSeen || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=', or one that starts with it, has no key and is skipped.
        if (equals <= 0)
            continue;
        // Keys and values are trimmed, so "Name = Foo" gives Name and Foo; a localised key such as
        // Name[de] never equals Name. Hidden and NoDisplay are set only by the exact text true.
        const QStringView key = line.left(equals).trimmed();
        const QStringView value = line.mid(equals + 1).trimmed();
        if (key == u"Name")
            entry.name = unescape(value);
        else if (key == u"Type")
            entry.type = unescape(value);
        else if (key == u"Hidden")
            entry.hidden = value == u"true";
        else if (key == u"NoDisplay")
            entry.noDisplay = value == u"true";
    }
    return entry;
}

bool isInstalledApplication(const DesktopEntry& entry)
{
    return entry.type == u"Application" && !entry.hidden;
}
