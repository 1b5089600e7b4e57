#include "platform/dbus/NotificationText.h"

#include <QStringList>
#include <QVariantMap>

namespace {

const QString kAppName = QStringLiteral("Palmora");
// The application's icon and desktop entry share one name.
const QString kAppId = QStringLiteral("palmora");
// Asks the server to use its own expiry.
constexpr qint32 kServerDefaultTimeout = -1;

} // namespace

QString escapeNotificationMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QVariantList notifyArguments(const QString& title, const QString& subtitle, bool bodyMarkup)
{
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kAppId}};
    return {kAppName,
            QVariant::fromValue(quint32(0)),
            kAppId,
            title,
            bodyMarkup ? escapeNotificationMarkup(subtitle) : subtitle,
            QStringList{},
            hints,
            QVariant::fromValue(kServerDefaultTimeout)};
}
