#include "config/Logging.h"
#include "config/PrintedText.h"
#include "platform/gst/BusBridge.h"
#include "platform/gst/FailureTexts.h"
#include "platform/gst/GstAudioPlayer.h"
#include "platform/gst/GstHandles.h"
#include "platform/gst/StreamError.h"
#include "platform/gst/StreamTitleTag.h"

namespace {

StreamError::Domain domainOf(GQuark quark)
{
    if (quark == GST_CORE_ERROR)
        return StreamError::Domain::Core;
    if (quark == GST_LIBRARY_ERROR)
        return StreamError::Domain::Library;
    if (quark == GST_RESOURCE_ERROR)
        return StreamError::Domain::Resource;
    if (quark == GST_STREAM_ERROR)
        return StreamError::Domain::Stream;
    return StreamError::Domain::Other;
}

// An output with no device behind it (its sink unloaded) offers no format at all.
bool takesAudio(GstPad* output)
{
    const CapsPtr formats{gst_pad_query_caps(output, nullptr)};
    return formats && !gst_caps_is_empty(formats.get());
}

} // namespace

void GstAudioPlayer::customEvent(QEvent* event)
{
    if (event->type() != BusEvent::eventType())
        return;
    const auto* busEvent = static_cast<BusEvent*>(event);
    // Messages of a replaced, paused or failed run are stale.
    if (busEvent->generation() == m_bridge->generation())
        handleMessage(busEvent->message());
}

void GstAudioPlayer::handleMessage(GstMessage* message)
{
    if (m_phase != Phase::Buffering && m_phase != Phase::Playing)
        return;
    const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline.get());

    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        failOnError(message);
        break;
    case GST_MESSAGE_ELEMENT:
        noteHttpAnswer(message);
        break;
    case GST_MESSAGE_EOS:
        fail({failureText::streamEnded(), true});
        break;
    case GST_MESSAGE_BUFFERING: {
        int percent = 0;
        gst_message_parse_buffering(message, &percent);
        if (percent != m_bufferPercent)
            noteProgress();
        m_buffering = true;
        m_bufferPercent = percent;
        // Once playing, a dip is ridden out: pausing for it leaves a gap of silence, while the
        // queue usually refills before it runs dry. Before, a full queue is one way to start.
        startPlayingIfReady();
        break;
    }
    case GST_MESSAGE_APPLICATION:
        // The gate knows the news already; the message is only the cue to look.
        if (gst_message_has_name(message, StartGate::kOutputWaiting) ||
            gst_message_has_name(message, StartGate::kAudioAhead) ||
            gst_message_has_name(message, StartGate::kPlayingAsked))
            startPlayingIfReady();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        // Prerolled: only when the audio output could not be held (it has no sink pad).
        if (fromPipeline) {
            m_sinkReady = true;
            startPlayingIfReady();
        }
        break;
    case GST_MESSAGE_STATE_CHANGED: {
        GstState newState = GST_STATE_VOID_PENDING;
        gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
        if (fromPipeline)
            qCDebug(lcAudio) << "pipeline state" << gst_element_state_get_name(newState);
        if (fromPipeline && newState == GST_STATE_PLAYING && !m_started) {
            m_started = true;
            m_outOfReachHost.clear();
            m_rebuffer.start(m_pipeline.get());
            emit audioStarted();
        }
        break;
    }
    case GST_MESSAGE_CLOCK_LOST:
        // The clock's provider left the pipeline: going through PAUSED picks a new one.
        if (m_phase == Phase::Playing && !m_rebuffer.buffering()) {
            gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
            gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
        }
        break;
    case GST_MESSAGE_TAG:
        if (const std::optional<QString> title = streamTitleOf(message))
            emit streamTitle(*title);
        break;
    case GST_MESSAGE_LATENCY:
        gst_bin_recalculate_latency(GST_BIN(m_pipeline.get()));
        break;
    default:
        break;
    }
}

PlaybackFailure GstAudioPlayer::failureOf(GstMessage* message) const
{
    GError* parsed = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &parsed, &debug);
    const ErrorPtr error(parsed);
    const TextPtr debugText(debug);

    StreamError report;
    report.domain = domainOf(error->domain);
    report.code = error->code;
    report.message = QString::fromUtf8(error->message);
    report.debug = QString::fromUtf8(debugText.get());
    report.outputTakesAudio = !m_sinkPad || takesAudio(m_sinkPad.get());
    qCDebug(lcAudio) << "pipeline error:" << report.message << redactCredentials(report.debug);
    const StreamVerdict verdict = judge(report);
    return {report.message, verdict.recoverable, verdict.cause};
}

void GstAudioPlayer::noteHttpAnswer(GstMessage* answer)
{
    if (!gst_message_has_name(answer, BusForwarder::kHttpAnswer))
        return;
    guint status = 0;
    gst_structure_get_uint(gst_message_get_structure(answer), "http-status-code", &status);
    m_httpUnanswered = status == 0;
}

// With no HTTP answer, a name that does not resolve, an unreachable network and a refusal all
// end a run alike (libsoup 3 keeps the reason to itself): the host is checked for this run.
void GstAudioPlayer::failOnError(GstMessage* error)
{
    PlaybackFailure failure = failureOf(error);
    const bool unanswered =
        m_httpUnanswered && failure.cause == PlaybackFailure::Cause::ConnectionLost && m_item;
    const QString host = m_item ? m_item->url().host() : QString();
    if (unanswered && !host.isEmpty() && host == m_outOfReachHost)
        failure.cause = PlaybackFailure::Cause::NoNetwork;
    fail(failure);
    // Asked after the failure is out, so that the retry waits for nothing; the failed run is the
    // current one until another starts.
    if (unanswered && m_phase == Phase::Failed)
        m_reach.check(m_item->url(), m_bridge->generation());
}

void GstAudioPlayer::takeReach(std::uint64_t run, bool reachable)
{
    if (run != m_bridge->generation() || m_phase != Phase::Failed || !m_item)
        return;
    const QString host = m_item->url().host();
    const bool saidNoNetwork = host == m_outOfReachHost;
    m_outOfReachHost = reachable ? QString() : host;
    if (saidNoNetwork == !reachable)
        return; // the failure said it right
    emit failureCauseFound(reachable ? PlaybackFailure::Cause::ConnectionLost
                                     : PlaybackFailure::Cause::NoNetwork);
}
