/*
 * Checks judge(), which turns a StreamError (domain, code, message and debug text) into a
 * StreamVerdict holding a PlaybackFailure cause and whether the failure is recoverable.
 * verdict_data builds each error with debug text shaped like GStreamer's by the helper lambdas,
 * and verdict compares both fields of the result with the row. Rows are grouped by where the
 * failure came from: the server's HTTP answer, no answer at all, the sound output, and what the
 * stream turned out to hold.
 */
#include "platform/gst/StreamError.h"

#include <QTest>
#include <gst/gst.h>

// Errors as GStreamer 1.22 posts them first in a run: souphttpsrc on libsoup 3 unless marked,
// the decoders, and pulsesink behind autoaudiosink.
class StreamErrorTest : public QObject
{
    Q_OBJECT

  private slots:
    void verdict_data();
    void verdict();
};

void StreamErrorTest::verdict_data()
{
    using Domain = StreamError::Domain;
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<StreamError>("error");
    QTest::addColumn<PlaybackFailure::Cause>("cause");
    QTest::addColumn<bool>("recoverable");

    // Debug text of an HTTP source error; %1 takes a status line ending in the code in
    // parentheses, and the rows pair standard and non-standard reason phrases with the same code.
    const auto soup = [](const char* status) {
        return QStringLiteral("../ext/soup/gstsouphttpsrc.c(1688): gst_soup_http_src_parse_status "
                              "(): /GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0/"
                              "GstSoupHTTPSrc:source:\n%1, URL: http://127.0.0.1:8000/live, "
                              "Redirect to: (NULL)")
            .arg(QLatin1String(status));
    };
    // Debug text of a source whose streaming loop stopped; %1 takes the flow return, so the same
    // code is expected as ConnectionLost with "error (-5)" and as NotAudio with "not-negotiated
    // (-4)".
    const QString flow =
        QStringLiteral("../libs/gst/base/gstbasesrc.c(3132): gst_base_src_loop (): "
                       "/GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0/"
                       "GstSoupHTTPSrc:source:\nstreaming stopped, reason %1");
    // Element path of the pulse sink inside autoaudiosink, used as the whole debug text or as the
    // prefix of a flow error; every row using it expects NoSoundOutput.
    const QString pulse =
        QStringLiteral("../ext/pulse/pulsesink.c(1752): gst_pulseringbuffer_commit (): "
                       "/GstPlayBin:playbin0/GstPlaySink:playsink/GstBin:abin/"
                       "GstAutoAudioSink:autoaudiosink0/"
                       "GstPulseSink:autoaudiosink0-actual-sink-pulse");
    // Debug text of a decode bin that found no suitable plugin; %1 names the missing caps, so a
    // portal's HTML page and an MP3 format differ only in this text.
    const auto noDecoder = [](const char* missing) {
        return QStringLiteral("../gst/playback/gsturidecodebin.c(1049): no_more_pads_full (): "
                              "/GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0:\nno suitable "
                              "plugins found:\n../gst/playback/gstdecodebin2.c(4704): "
                              "gst_decode_bin_expose (): /GstPlayBin:playbin0/"
                              "GstURIDecodeBin:uridecodebin0/GstDecodeBin:decodebin0:\nno "
                              "suitable plugins found:\nMissing decoder: %1\n")
            .arg(QLatin1String(missing));
    };
    // Shared by missing-plugin rows whose expected causes differ, so the message alone does not
    // decide the verdict.
    const QString missingPlugin =
        QStringLiteral("Your GStreamer installation is missing a plug-in.");
    const QString mp3 = QStringLiteral(
        "MPEG-1 Layer 3 (MP3) (audio/mpeg, mpegversion=(int)1, mpegaudioversion=(int)1, "
        "layer=(int)3, rate=(int)44100, channels=(int)1, parsed=(boolean)true)");

    // The server's answer.
    QTest::newRow("404") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND, "Not Found",
                                        soup("Not Found (404)")}
                         << Cause::NotFound << false;
    // Same code and status as the row above with a different reason phrase, and the same verdict.
    QTest::newRow("404 in the server's words")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND, "File Not Found",
                       soup("File Not Found (404)")}
        << Cause::NotFound << false;
    // 410 comes with OPEN_READ, the code that 400 and the retryable 4xx and 5xx rows also use, yet
    // it is expected as NotFound like 404.
    QTest::newRow("410 under a generic code")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ, "Gone", soup("Gone (410)")}
        << Cause::NotFound << false;
    QTest::newRow("401") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                        "Unauthorized", soup("Unauthorized (401)")}
                         << Cause::AccessDenied << false;
    QTest::newRow("403") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                        "Forbidden", soup("Forbidden (403)")}
                         << Cause::AccessDenied << false;
    QTest::newRow("407 from a proxy")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                       "Proxy Authentication Required", soup("Proxy Authentication Required (407)")}
        << Cause::AccessDenied << false;
    // 400 and 408 share code and cause but not recoverable: the time-out, like 429 and 503, is
    // worth retrying, a bad request is not.
    QTest::newRow("400") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                        "Bad Request", soup("Bad Request (400)")}
                         << Cause::ConnectionLost << false;
    QTest::newRow("408 time-out") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                                 "Request Timeout", soup("Request Timeout (408)")}
                                  << Cause::ConnectionLost << true;
    QTest::newRow("429 rate limit")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ, "Too Many Requests",
                       soup("Too Many Requests (429)")}
        << Cause::ConnectionLost << true;
    QTest::newRow("503") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                        "Service Unavailable", soup("Service Unavailable (503)")}
                         << Cause::ConnectionLost << true;

    // No answer. libsoup 3 leaves the reason (an unknown name, a refusal, an unreachable network)
    // out of what souphttpsrc posts; libsoup 2 put it in.
    QTest::newRow("no answer") << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED,
                                              "Internal data stream error.", flow.arg("error (-5)")}
                               << Cause::ConnectionLost << true;
    // With the server name in the text, NOT_FOUND is expected as NoNetwork and recoverable, while
    // the 404 row with the same code is NotFound and not recoverable.
    QTest::newRow("name not resolved (libsoup 2)")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Could not resolve server name.",
                       soup("Error resolving \u201cradio.example\u201d: Name or service not known "
                            "(2)")}
        << Cause::NoNetwork << true;
    // Neither field holds the English wording or the host name, yet the expected verdict matches
    // the English row's.
    QTest::newRow("name not resolved, in another language (libsoup 2)")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Servername konnte nicht aufgel\u00f6st werden.", soup("Fehler (2)")}
        << Cause::NoNetwork << true;
    QTest::newRow("network unreachable (libsoup 2)")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Network is unreachable (4)")}
        << Cause::NoNetwork << true;
    // Same message and code as the row above; only the debug text, unreachable against refused,
    // separates NoNetwork from ConnectionLost.
    QTest::newRow("connection refused (libsoup 2)")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Connection refused (4)")}
        << Cause::ConnectionLost << true;
    // The two TLS rows share the message but not recoverable: a refused certificate is not
    // retried, a handshake cut short is.
    QTest::newRow("certificate refused")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Secure connection setup failed.", soup("Unacceptable TLS certificate (6)")}
        << Cause::ConnectionLost << false;
    QTest::newRow("TLS handshake cut short")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Secure connection setup failed.",
                       soup("Error performing TLS handshake: The connection was closed (6)")}
        << Cause::ConnectionLost << true;
    QTest::newRow("read error") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_READ,
                                               "Could not read from resource.",
                                               "Connection reset by peer"}
                                << Cause::ConnectionLost << true;
    // TYPE_NOT_FOUND with a typefind failure is a recoverable connection loss, while the same code
    // in the "unknown type" row is NotAudio and not recoverable.
    QTest::newRow("closed before any data")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                       "Stream doesn't contain enough data.", "Can't typefind stream"}
        << Cause::ConnectionLost << true;

    // The sound output.
    QTest::newRow("sink unloaded while playing")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_FAILED,
                       "pa_stream_writable_size() failed: Entity killed", pulse}
        << Cause::NoSoundOutput << true;
    QTest::newRow("sound server gone while playing")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_FAILED,
                       "pa_stream_writable_size() failed: Connection terminated", pulse}
        << Cause::NoSoundOutput << true;
    // Same code, message and debug text as "no decoder for it" except for the fifth field, false
    // here, and the expected verdict turns to NoSoundOutput, recoverable.
    QTest::newRow("started with no sink left")
        << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN, missingPlugin,
                       noDecoder(mp3.toLatin1().constData()), false}
        << Cause::NoSoundOutput << true;
    QTest::newRow("our output could not open")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_WRITE,
                       "No sound output could be opened.",
                       "AudioOutput.cpp(30): (): /GstPlayBin:playbin0/GstBin:audio-output"}
        << Cause::NoSoundOutput << true;
    // The generic stream code behind the pulse sink prefix is NoSoundOutput, where the same code
    // from the source in "no answer" is ConnectionLost.
    QTest::newRow("sink failed with a flow error")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.",
                       pulse + ":\nstreaming stopped, reason error (-5)"}
        << Cause::NoSoundOutput << true;

    // What came.
    QTest::newRow("portal page") << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN,
                                                missingPlugin, noDecoder("text/html (text/html)")}
                                 << Cause::NotAudio << false;
    QTest::newRow("no decoder for it")
        << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN, missingPlugin,
                       noDecoder(mp3.toLatin1().constData())}
        << Cause::NotAudio << false;
    // These rows carry empty debug text, so the verdict can only come from domain, code and
    // message.
    QTest::newRow("no URI handler") << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN,
                                                   "No URI handler implemented for \"foo\".", ""}
                                    << Cause::NotAudio << false;
    QTest::newRow("codec not found")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_CODEC_NOT_FOUND, "No decoder available", ""}
        << Cause::NotAudio << false;
    QTest::newRow("wrong type") << StreamError{Domain::Stream, GST_STREAM_ERROR_WRONG_TYPE,
                                               "Not an audio stream", ""}
                                << Cause::NotAudio << false;
    QTest::newRow("unknown type") << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                                                 "Could not determine type of stream.", ""}
                                  << Cause::NotAudio << false;
    // Same message and code as "no answer"; only the flow reason differs.
    QTest::newRow("not negotiated")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.",
                       flow.arg("not-negotiated (-4)")}
        << Cause::NotAudio << false;
    // A decode error is expected as a recoverable connection loss, not NotAudio.
    QTest::newRow("corrupt frames")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_DECODE, "Could not decode stream.", ""}
        << Cause::ConnectionLost << true;
    // An error outside the named domains falls back to a recoverable ConnectionLost.
    QTest::newRow("foreign domain")
        << StreamError{Domain::Other, 1, "Something odd", ""} << Cause::ConnectionLost << true;
}

void StreamErrorTest::verdict()
{
    QFETCH(StreamError, error);
    QFETCH(PlaybackFailure::Cause, cause);
    QFETCH(bool, recoverable);
    const StreamVerdict verdict = judge(error);
    QCOMPARE(verdict.cause, cause);
    QCOMPARE(verdict.recoverable, recoverable);
}

QTEST_GUILESS_MAIN(StreamErrorTest)
#include "StreamErrorTest.moc"
