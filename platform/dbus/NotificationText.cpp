/*
 * Prepares what a desktop notification server receives: busText makes a string carriable on the
 * bus, escapeNotificationMarkup keeps markup characters literal, and notifyArguments puts both to
 * use in the eight arguments of a Notify call.
 */
#include "platform/dbus/NotificationText.h"

#include "config/Names.h"

#include <QStringList>
#include <QVariantMap>

namespace {

const QString kAppName = QString::fromLatin1(kApplicationName);
// The application's icon and desktop entry share one name.
const QString kAppId = QString::fromLatin1(kApplicationId);
// Asks the server to use its own expiry.
constexpr qint32 kServerDefaultTimeout = -1;
// A new track is worth a glance, not an interruption: low urgency, in the music category.
constexpr uchar kLowUrgency = 0;
const QString kMusicCategory = QStringLiteral("x-gnome.music");

} // namespace

QString busText(const QString& text)
{
    QString sendable;
    sendable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole and the index steps past its low half; a high surrogate at
        // the very end fails the i + 1 check and becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            sendable += c;
            sendable += text.at(++i);
        } else if (c.isSurrogate() || c.isNull()) {
            sendable += QChar(QChar::ReplacementCharacter);
        } else {
            sendable += c;
        }
    }
    return sendable;
}

QString escapeNotificationMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // Each character is replaced once as it is read, so text that already contains "&amp;"
        // becomes "&amp;amp;" and shows as written.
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

QVariantList
notifyArguments(const QString& title, const QString& subtitle, bool bodyMarkup, quint32 replacesId)
{
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kAppId},
                            {QStringLiteral("urgency"), QVariant::fromValue(kLowUrgency)},
                            {QStringLiteral("category"), kMusicCategory}};
    // Notify's order: application name, id to replace, icon, summary, body, actions (none), hints,
    // timeout; only the body is ever escaped, since servers read markup in the body alone.
    return {kAppName,
            QVariant::fromValue(replacesId),
            kAppId,
            busText(title),
            bodyMarkup ? escapeNotificationMarkup(busText(subtitle)) : busText(subtitle),
            QStringList{},
            hints,
            QVariant::fromValue(kServerDefaultTimeout)};
}
