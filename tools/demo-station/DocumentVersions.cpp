/*
 * Keeps the validators of a document that is rebuilt for every request, and decides whether a
 * conditional request may be answered 304. update must see each fresh build before notModified or
 * the getters are asked. It changes the ETag and the Last-Modified moment only when the bytes
 * differ, so identical rebuilds keep their old validators. Dates are written and read with one
 * fixed IMF-fixdate pattern through the C locale, so day and month names stay English whatever the
 * system locale is.
 */
#include "DocumentVersions.h"

#include <QCryptographicHash>
#include <QList>
#include <QLocale>
#include <QTimeZone>

namespace demostation {

namespace {

const QString kHttpDateFormat = QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'");

QDateTime wholeSecond(const QDateTime& time)
{
    // Drops the milliseconds, so a stored time compares equal to a date parsed back from a header,
    // which has whole seconds only.
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), QTimeZone::utc());
}

} // namespace

void DocumentVersions::update(const QByteArray& body, const QDateTime& now)
{
    // An empty ETag means nothing has been recorded yet, so the first call always records, even
    // for an empty body.
    if (!m_etag.isEmpty() && body == m_body)
        return;
    const QDateTime second = wholeSecond(now);
    // Two versions at 12:00:05.100 and 12:00:05.900 both become 12:00:05, so the flag is set for
    // the second.
    m_sharesItsSecond = m_modified == second;
    m_modified = second;
    m_body = body;
    // The first 32 hex digits of the SHA-256 hash, in the quotes an ETag requires.
    m_etag =
        '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32) + '"';
}

QByteArray DocumentVersions::lastModified() const
{
    return QLocale::c().toString(m_modified, kHttpDateFormat).toLatin1();
}

bool DocumentVersions::notModified(QByteArrayView ifNoneMatch, QByteArrayView ifModifiedSince) const
{
    if (m_etag.isEmpty())
        return false;
    if (!ifNoneMatch.trimmed().isEmpty()) {
        // A list of tags, or "*"; a weak tag matches its strong twin, as the weak comparison for
        // this header asks.
        for (const QByteArray& item : ifNoneMatch.toByteArray().split(',')) {
            QByteArray tag = item.trimmed();
            if (tag == "*")
                return true;
            // W/"abc" becomes "abc" and is then compared with the stored strong tag.
            if (tag.startsWith("W/"))
                tag.remove(0, 2);
            if (tag == m_etag)
                return true;
        }
        return false;
    }
    const QDateTime since = parseHttpDate(ifModifiedSince);
    if (!since.isValid())
        return false;
    // A client date equal to the stored second proves nothing when two versions shared that
    // second.
    return m_modified < since || (m_modified == since && !m_sharesItsSecond);
}

QDateTime parseHttpDate(QByteArrayView text)
{
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()), kHttpDateFormat);
    if (date.isValid())
        date.setTimeZone(QTimeZone::utc());
    return date;
}

} // namespace demostation
