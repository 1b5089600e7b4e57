#include "platform/gst/StreamError.h"

#include <QTest>
#include <gst/gst.h>

class StreamErrorTest : public QObject
{
    Q_OBJECT

  private slots:
    void recoverable_data();
    void recoverable();
    void cause_data();
    void cause();
};

void StreamErrorTest::recoverable_data()
{
    using Domain = StreamError::Domain;
    QTest::addColumn<StreamError>("error");
    QTest::addColumn<bool>("recoverable");

    const auto soup = [](const char* status) {
        return QStringLiteral("gstsouphttpsrc.c(1688): gst_soup_http_src_parse_status (): "
                              "/GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0/"
                              "GstSoupHTTPSrc:source:\n%1, URL: http://127.0.0.1:8000/live, "
                              "Redirect to: (NULL)")
            .arg(QLatin1String(status));
    };
    const QString flow = QStringLiteral("gstbasesrc.c(3132): gst_base_src_loop (): "
                                        "streaming stopped, reason %1");

    // Addresses and servers.
    QTest::newRow("404") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND, "Not Found",
                                        soup("Not Found (404)")}
                         << false;
    QTest::newRow("401") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                        "Unauthorized", soup("Unauthorized (401)")}
                         << false;
    QTest::newRow("403") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                        "Forbidden", soup("Forbidden (403)")}
                         << false;
    QTest::newRow("410 under a generic code")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ, "Gone", soup("Gone (410)")}
        << false;
    QTest::newRow("408 time-out") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                                 "Request Timeout", soup("Request Timeout (408)")}
                                  << true;
    QTest::newRow("429 rate limit")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ, "Too Many Requests",
                       soup("Too Many Requests (429)")}
        << true;
    QTest::newRow("500") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                        "Internal Server Error",
                                        soup("Internal Server Error (500)")}
                         << true;
    QTest::newRow("503") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                        "Service Unavailable", soup("Service Unavailable (503)")}
                         << true;
    QTest::newRow("connection refused")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Connection refused (4)")}
        << true;
    QTest::newRow("name not resolved")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Could not resolve server name.",
                       soup("Error resolving \u201cradio.example\u201d: Name or service not known")}
        << true;
    QTest::newRow("network unreachable")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Network is unreachable")}
        << true;
    QTest::newRow("sound server missing")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_FAILED,
                       "Failed to connect: Connection refused", "pulsesink.c(616): ..."}
        << true;
    QTest::newRow("no sound output") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_WRITE,
                                                    "No sound output could be opened.", ""}
                                     << true;
    QTest::newRow("read error") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_READ,
                                               "Could not read from resource.",
                                               "Connection reset by peer"}
                                << true;
    QTest::newRow("certificate refused")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Secure connection setup failed.", soup("Unacceptable TLS certificate (6)")}
        << false;
    QTest::newRow("TLS handshake cut short")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Secure connection setup failed.",
                       soup("Error performing TLS handshake: The connection was closed (6)")}
        << true;

    // Formats and plug-ins.
    QTest::newRow("no URI handler") << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN,
                                                   "No URI handler implemented for \"foo\".", ""}
                                    << false;
    QTest::newRow("no decoder") << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN,
                                               "Your GStreamer installation is missing a plug-in.",
                                               "no suitable plugins found"}
                                << false;
    QTest::newRow("codec not found")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_CODEC_NOT_FOUND, "No decoder available", ""}
        << false;
    QTest::newRow("not audio") << StreamError{Domain::Stream, GST_STREAM_ERROR_WRONG_TYPE,
                                              "Not an audio stream", ""}
                               << false;
    QTest::newRow("unknown type") << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                                                 "Could not determine type of stream.", ""}
                                  << false;
    QTest::newRow("closed before any data")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                       "Stream doesn't contain enough data.", "Can't typefind stream"}
        << true;
    QTest::newRow("not negotiated")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.",
                       flow.arg("not-negotiated (-4)")}
        << false;
    QTest::newRow("flow error") << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED,
                                               "Internal data stream error.",
                                               flow.arg("error (-5)")}
                                << true;
    QTest::newRow("corrupt frames")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_DECODE, "Could not decode stream.", ""}
        << true;
    QTest::newRow("foreign domain") << StreamError{Domain::Other, 1, "Something odd", ""} << true;
}

void StreamErrorTest::recoverable()
{
    QFETCH(StreamError, error);
    QFETCH(bool, recoverable);
    QCOMPARE(isRecoverable(error), recoverable);
}

void StreamErrorTest::cause_data()
{
    using Domain = StreamError::Domain;
    using Cause = PlaybackFailure::Cause;
    QTest::addColumn<StreamError>("error");
    QTest::addColumn<PlaybackFailure::Cause>("cause");

    const auto soup = [](const char* detail) {
        return QStringLiteral("../ext/soup/gstsouphttpsrc.c(1622): gst_soup_http_src_parse_status "
                              "(): /GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0/"
                              "GstSoupHTTPSrc:source:\n%1, URL: http://radio.example/live, "
                              "Redirect to: (NULL)")
            .arg(QLatin1String(detail));
    };
    const QString pulse = QStringLiteral("../ext/pulse/pulsesink.c(616): "
                                         "gst_pulseringbuffer_open_device (): "
                                         "/GstPlayBin:playbin0/GstPlaySink:playsink/"
                                         "GstPulseSink:pulsesink0");

    QTest::newRow("404") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND, "Not Found",
                                        soup("Not Found (404)")}
                         << Cause::NotFound;
    QTest::newRow("404 in the server's words")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND, "File Not Found",
                       soup("File Not Found (404)")}
        << Cause::NotFound;
    QTest::newRow("410") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ, "Gone",
                                        soup("Gone (410)")}
                         << Cause::NotFound;
    QTest::newRow("name not resolved")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Could not resolve server name.",
                       soup("Error resolving \u201cradio.example\u201d: Name or service not known "
                            "(2)")}
        << Cause::NoNetwork;
    QTest::newRow("name not resolved, in another language")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Servername konnte nicht aufgel\u00f6st werden.", soup("Fehler (2)")}
        << Cause::NoNetwork;
    QTest::newRow("network unreachable")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Network is unreachable (4)")}
        << Cause::NoNetwork;
    QTest::newRow("connection refused")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                       "Could not establish connection to server.",
                       soup("Could not connect: Connection refused (4)")}
        << Cause::ConnectionLost;
    QTest::newRow("503") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_READ,
                                        "Service Unavailable", soup("Service Unavailable (503)")}
                         << Cause::ConnectionLost;
    QTest::newRow("403") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_AUTHORIZED,
                                        "Forbidden", soup("Forbidden (403)")}
                         << Cause::ConnectionLost;
    QTest::newRow("certificate refused")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_NOT_FOUND,
                       "Secure connection setup failed.", soup("Unacceptable TLS certificate (6)")}
        << Cause::ConnectionLost;
    QTest::newRow("sound server missing")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_FAILED,
                       "Failed to connect: Connection refused", pulse}
        << Cause::NoSoundOutput;
    QTest::newRow("our output could not open")
        << StreamError{Domain::Resource, GST_RESOURCE_ERROR_OPEN_WRITE,
                       "No sound output could be opened.",
                       "AudioOutput.cpp(30): (): /GstPlayBin:playbin0/GstBin:audio-output"}
        << Cause::NoSoundOutput;
    QTest::newRow("sink failed while playing")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.",
                       pulse + ":\nstreaming stopped"}
        << Cause::NoSoundOutput;
    QTest::newRow("portal page") << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                                                "Could not determine type of stream.", ""}
                                 << Cause::NotAudio;
    QTest::newRow("no decoder for it")
        << StreamError{Domain::Core, GST_CORE_ERROR_MISSING_PLUGIN,
                       "Your GStreamer installation is missing a plug-in.",
                       "no suitable plugins found"}
        << Cause::NotAudio;
    QTest::newRow("wrong type") << StreamError{Domain::Stream, GST_STREAM_ERROR_WRONG_TYPE,
                                               "Not an audio stream", ""}
                                << Cause::NotAudio;
    QTest::newRow("not negotiated")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED, "Internal data stream error.",
                       "gstbasesrc.c(3132): gst_base_src_loop (): streaming stopped, reason "
                       "not-negotiated (-4)"}
        << Cause::NotAudio;
    QTest::newRow("closed before any data")
        << StreamError{Domain::Stream, GST_STREAM_ERROR_TYPE_NOT_FOUND,
                       "Stream doesn't contain enough data.", "Can't typefind stream"}
        << Cause::ConnectionLost;
    QTest::newRow("flow error") << StreamError{Domain::Stream, GST_STREAM_ERROR_FAILED,
                                               "Internal data stream error.",
                                               "gstbasesrc.c(3132): gst_base_src_loop (): "
                                               "/GstPlayBin:playbin0/GstURIDecodeBin:uridecodebin0/"
                                               "GstSoupHTTPSrc:source:\nstreaming stopped, reason "
                                               "error (-5)"}
                                << Cause::ConnectionLost;
    QTest::newRow("read error") << StreamError{Domain::Resource, GST_RESOURCE_ERROR_READ,
                                               "Could not read from resource.",
                                               "Connection reset by peer"}
                                << Cause::ConnectionLost;
}

void StreamErrorTest::cause()
{
    QFETCH(StreamError, error);
    QFETCH(PlaybackFailure::Cause, cause);
    QCOMPARE(causeOf(error), cause);
}

QTEST_GUILESS_MAIN(StreamErrorTest)
#include "StreamErrorTest.moc"
