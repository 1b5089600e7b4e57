#include "platform/xdg/AutostartEntry.h"

#include "config/AppId.h"
#include "config/Names.h"

#include <QStringList>
#include <algorithm>

namespace {

// Where the distribution's package installs the program: from there it is started by its name,
// as the installed desktop entry does.
constexpr char kInstalledBinary[] = "/usr/bin/palmora";

// The characters that make an Exec argument need quotes, and those that need a backslash inside.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString kEscapedInQuotes = QStringLiteral("\"`$\\");

QString quoted(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (kEscapedInQuotes.contains(c))
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The escapes every string value takes, applied after the quoting.
QString escapedValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString execArgument(const QString& argument)
{
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(),
                                          [](QChar c) { return kReserved.contains(c); });
    QString out = needsQuotes ? quoted(argument) : argument;
    out.replace(u'%', QLatin1String("%%"));
    return escapedValue(out);
}

QString execLineFor(const QString& binaryPath)
{
    return binaryPath == QLatin1String(kInstalledBinary) ? QString::fromLatin1(kProgramName)
                                                         : execArgument(binaryPath);
}

QString autostartEntryText(const QString& exec)
{
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=%1").arg(QString::fromLatin1(kApplicationName)),
        QStringLiteral("Exec=%1").arg(exec),
        QStringLiteral("Icon=%1").arg(QString::fromLatin1(kApplicationId)),
        QStringLiteral("Terminal=false"),
        QStringLiteral("StartupNotify=false"),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
    };
    return lines.join(u'\n') + u'\n';
}
