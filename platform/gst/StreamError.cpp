#include "platform/gst/StreamError.h"

#include <QRegularExpression>
#include <gst/gst.h>

namespace {

// souphttpsrc writes the status in its debug text as "Not Found (404), URL: ...". Small numbers in
// the same place ("Connection refused (4)") are the HTTP library's transport errors, not statuses.
int httpStatus(const QString& debug)
{
    static const QRegularExpression status(QStringLiteral(R"(\((\d{3})\), URL:)"));
    const QRegularExpressionMatch match = status.match(debug);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A client error will be answered the same way next time; a time-out or a rate limit may not.
bool isPermanentHttpStatus(int status)
{
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

bool isCertificateError(const StreamError& error)
{
    return error.debug.contains(QLatin1String("certificate"), Qt::CaseInsensitive) ||
           error.message.contains(QLatin1String("certificate"), Qt::CaseInsensitive);
}

bool isRecoverableResourceError(const StreamError& error)
{
    switch (error.code) {
    case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
        return false;
    case GST_RESOURCE_ERROR_NOT_FOUND:
        // Also what a name that does not resolve (yet: no network at login) is reported as; only
        // an answer from the server says the stream itself is missing.
        return httpStatus(error.debug) == 0 && !isCertificateError(error);
    default:
        return !isPermanentHttpStatus(httpStatus(error.debug)) && !isCertificateError(error);
    }
}

bool isRecoverableStreamError(const StreamError& error)
{
    switch (error.code) {
    case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        // Typefinding gives up the same way when the connection closed before any data came.
        return error.message.contains(QLatin1String("enough data"));
    case GST_STREAM_ERROR_CODEC_NOT_FOUND:
    case GST_STREAM_ERROR_WRONG_TYPE:
    case GST_STREAM_ERROR_DECRYPT:
    case GST_STREAM_ERROR_DECRYPT_NOKEY:
        return false;
    default:
        // A format the decoders could not agree on stays that way.
        return !error.debug.contains(QLatin1String("not-negotiated"));
    }
}

} // namespace

bool isRecoverable(const StreamError& error)
{
    switch (error.domain) {
    case StreamError::Domain::Core:
        return error.code != GST_CORE_ERROR_MISSING_PLUGIN &&
               !error.debug.contains(QLatin1String("not-negotiated"));
    case StreamError::Domain::Resource:
        return isRecoverableResourceError(error);
    case StreamError::Domain::Stream:
        return isRecoverableStreamError(error);
    case StreamError::Domain::Library:
    case StreamError::Domain::Other:
        return !isCertificateError(error);
    }
    return true;
}
