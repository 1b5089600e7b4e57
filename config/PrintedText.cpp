#include "config/PrintedText.h"

#include "config/Names.h"

#include <QRegularExpression>
#include <cstdio>

namespace {

// What redactCredentials replaces the user information with.
constexpr char kRedacted[] = "***";

} // namespace

QString escapeControls(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString redactCredentials(const QString& text)
{
    // The user information ends at the first "@" of the authority, which itself ends at the
    // first "/", "?" or "#"; whitespace or a quote ends the address in free text.
    static const QRegularExpression userInfo(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^/?#@\s"'<>]+@)"));
    QString redacted = text;
    return redacted.replace(userInfo, QStringLiteral("\\1%1@").arg(QLatin1String(kRedacted)));
}

QString redactedUrl(const QUrl& url)
{
    if (url.userInfo().isEmpty())
        return url.toString();
    QUrl shown = url;
    shown.setUserInfo(QString::fromLatin1(kRedacted));
    return shown.toString();
}

void printNotice(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", kApplicationName,
                 escapeControls(line).toLocal8Bit().constData());
    std::fflush(stderr);
}
