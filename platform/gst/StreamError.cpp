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

namespace {

// The element that posted the error, from the debug text's first line, which ends with its path
// ("/GstPipeline:pipeline0/GstPulseSink:pulsesink0"): its type, e.g. "GstPulseSink".
QString postingElementType(const QString& debug)
{
    QString line = debug.section(u'\n', 0, 0).trimmed();
    if (line.endsWith(u':'))
        line.chop(1);
    const QString element = line.section(u'/', -1);
    return element.contains(u':') ? element.section(u':', 0, 0) : QString();
}

bool isSoundOutputError(const StreamError& error)
{
    if (error.domain == StreamError::Domain::Resource &&
        (error.code == GST_RESOURCE_ERROR_OPEN_WRITE || error.code == GST_RESOURCE_ERROR_WRITE))
        return true;
    return postingElementType(error.debug).endsWith(QLatin1String("Sink"));
}

bool isUnreachableNetwork(const StreamError& error)
{
    static const QRegularExpression unreachable(
        QStringLiteral("Network is unreachable|No route to host|Name or service not known|"
                       "Temporary failure in name resolution|Error resolving"),
        QRegularExpression::CaseInsensitiveOption);
    return unreachable.match(error.debug).hasMatch();
}

} // namespace

PlaybackFailure::Cause causeOf(const StreamError& error)
{
    using Cause = PlaybackFailure::Cause;
    if (isSoundOutputError(error))
        return Cause::NoSoundOutput;
    switch (error.domain) {
    case StreamError::Domain::Resource: {
        const int status = httpStatus(error.debug);
        if (status == 404 || status == 410)
            return Cause::NotFound;
        // Without an answer from a server, "not found" is the station's name not resolving.
        if (status == 0 && error.code == GST_RESOURCE_ERROR_NOT_FOUND && !isCertificateError(error))
            return Cause::NoNetwork;
        return isUnreachableNetwork(error) ? Cause::NoNetwork : Cause::ConnectionLost;
    }
    case StreamError::Domain::Stream:
        switch (error.code) {
        case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            // The connection closed before any data came: nothing was there to judge.
            return error.message.contains(QLatin1String("enough data")) ? Cause::ConnectionLost
                                                                        : Cause::NotAudio;
        case GST_STREAM_ERROR_CODEC_NOT_FOUND:
        case GST_STREAM_ERROR_WRONG_TYPE:
            return Cause::NotAudio;
        default:
            return error.debug.contains(QLatin1String("not-negotiated")) ? Cause::NotAudio
                                                                         : Cause::ConnectionLost;
        }
    case StreamError::Domain::Core:
        // A missing decoder for what came, or a format nothing agrees on.
        return error.code == GST_CORE_ERROR_MISSING_PLUGIN ||
                       error.debug.contains(QLatin1String("not-negotiated"))
                   ? Cause::NotAudio
                   : Cause::ConnectionLost;
    case StreamError::Domain::Library:
    case StreamError::Domain::Other:
        return Cause::ConnectionLost;
    }
    return Cause::ConnectionLost;
}
