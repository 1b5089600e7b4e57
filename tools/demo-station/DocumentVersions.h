#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

namespace demostation {

// The validators of a document that is built afresh for every request: a strong ETag taken from
// its bytes, and as Last-Modified the moment its bytes were first seen to differ from the ones
// before, in whole seconds as HTTP dates have them.
class DocumentVersions
{
  public:
    // Notes the document as built at `now` (UTC).
    void update(const QByteArray& body, const QDateTime& now);

    const QByteArray& etag() const { return m_etag; }
    // IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT".
    QByteArray lastModified() const;

    // Whether a request with these header values (empty when absent) may be answered "304 Not
    // Modified". If-None-Match, when present, decides alone; If-Modified-Since is weighed only
    // without it, and a date that cannot be read is ignored.
    bool notModified(QByteArrayView ifNoneMatch, QByteArrayView ifModifiedSince) const;

  private:
    QByteArray m_body;
    QByteArray m_etag;
    QDateTime m_modified;
    // Whether the version before this one changed within the same second: a client's date cannot
    // tell the two apart, so a date alone never earns a 304 then.
    bool m_sharesItsSecond = false;
};

// Reads an HTTP date in IMF-fixdate form; an invalid QDateTime for anything else.
QDateTime parseHttpDate(QByteArrayView text);

} // namespace demostation
