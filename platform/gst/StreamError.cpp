#include "platform/gst/StreamError.h"

#include <QRegularExpression>
#include <gst/gst.h>

namespace {

using Cause = PlaybackFailure::Cause;

// souphttpsrc writes the status in its debug text as "Not Found (404), URL: ...". Small numbers in
// the same place ("Connection refused (4)") are the HTTP library's transport errors, not statuses.
int httpStatus(const QString& debug)
{
    static const QRegularExpression status(QStringLiteral(R"(\((\d{3})\), URL:)"));
    const QRegularExpressionMatch match = status.match(debug);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool isCertificateError(const StreamError& error)
{
    return error.debug.contains(QLatin1String("certificate"), Qt::CaseInsensitive) ||
           error.message.contains(QLatin1String("certificate"), Qt::CaseInsensitive);
}

bool isNotNegotiated(const StreamError& error)
{
    return error.debug.contains(QLatin1String("not-negotiated"));
}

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

StreamVerdict judgeResourceError(const StreamError& error)
{
    if (isCertificateError(error))
        return {Cause::ConnectionLost, false};
    const int status = httpStatus(error.debug);
    if (status == 404 || status == 410)
        return {Cause::NotFound, false};
    // souphttpsrc files 401, 403 and a proxy's 407 under this code.
    if (status == 401 || status == 403 || error.code == GST_RESOURCE_ERROR_NOT_AUTHORIZED)
        return {Cause::AccessDenied, false};
    // A client error will be answered the same way next time; a time-out or a rate limit may not.
    if (status >= 400 && status < 500 && status != 408 && status != 429)
        return {Cause::ConnectionLost, false};
    // Without an answer from a server, "not found" is the station's name not resolving (yet: no
    // network at login).
    if ((status == 0 && error.code == GST_RESOURCE_ERROR_NOT_FOUND) || isUnreachableNetwork(error))
        return {Cause::NoNetwork, true};
    return {Cause::ConnectionLost, true};
}

StreamVerdict judgeStreamError(const StreamError& error)
{
    switch (error.code) {
    case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        // Typefinding gives up the same way when the connection closed before any data came:
        // nothing was there to judge.
        if (error.message.contains(QLatin1String("enough data")))
            return {Cause::ConnectionLost, true};
        return {Cause::NotAudio, false};
    case GST_STREAM_ERROR_CODEC_NOT_FOUND:
    case GST_STREAM_ERROR_WRONG_TYPE:
        return {Cause::NotAudio, false};
    case GST_STREAM_ERROR_DECRYPT:
    case GST_STREAM_ERROR_DECRYPT_NOKEY:
        return {Cause::ConnectionLost, false};
    default:
        // A format the decoders could not agree on stays that way.
        if (isNotNegotiated(error))
            return {Cause::NotAudio, false};
        return {Cause::ConnectionLost, true};
    }
}

StreamVerdict judgeByDomain(const StreamError& error)
{
    switch (error.domain) {
    case StreamError::Domain::Resource:
        return judgeResourceError(error);
    case StreamError::Domain::Stream:
        return judgeStreamError(error);
    case StreamError::Domain::Core:
        // A missing decoder for what came, or a format nothing agrees on.
        if (error.code == GST_CORE_ERROR_MISSING_PLUGIN || isNotNegotiated(error))
            return {Cause::NotAudio, false};
        return {Cause::ConnectionLost, true};
    case StreamError::Domain::Library:
    case StreamError::Domain::Other:
        break;
    }
    return {Cause::ConnectionLost, !isCertificateError(error)};
}

} // namespace

StreamVerdict judge(const StreamError& error)
{
    // A sound server or device that fails may well be back soon (it restarts, or is plugged in).
    if (isSoundOutputError(error))
        return {Cause::NoSoundOutput, true};
    const StreamVerdict verdict = judgeByDomain(error);
    // With no format the output would take, no decoder fits, and the stream looks undecodable.
    if (verdict.cause == Cause::NotAudio && !error.outputTakesAudio)
        return {Cause::NoSoundOutput, true};
    return verdict;
}
