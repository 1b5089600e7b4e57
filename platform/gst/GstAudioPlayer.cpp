#include "platform/gst/GstAudioPlayer.h"

#include "config/PrintedText.h"
#include "platform/gst/AudioOutput.h"
#include "platform/gst/BusBridge.h"
#include "platform/gst/FailureTexts.h"
#include "platform/gst/GstHandles.h"
#include "platform/gst/GstPreload.h"
#include "platform/gst/HttpSource.h"

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <cmath>
#include <gst/audio/audio.h>

namespace {

// How much decoded audio must have come in before sound starts.
//
// A live stream reaches us at the pace it is played, after whatever backlog the server sends at
// once on connecting (its burst, commonly 64 KiB: about 4 s at 128 kbit/s). Whatever has come in
// by the moment sound starts stays ahead of the playing position from then on, as the reserve
// that rides out the network's jitter. So the start waits for this much audio in all, counted
// at the decoder's output: from a server that bursts it is there at once, from one that does not
// it takes this long.
//
// playbin's own rule (queue2 filled to its high watermark of buffer-duration, 2 s) waits seconds
// on either kind of server: before the stream's bit rate is known queue2 reckons its level from
// the input rate, which a burst makes look huge, and without a burst it waits for all 2 s.
// Until the margin is in, the decoded audio waits in front of the output (a blocking probe), so
// the output neither prerolls nor starts its clock; released with PLAYING asked, it prerolls on
// the first buffer and the pipeline completes the move on its own threads. The sound server
// starts at once then: pulsesink asks for no prebuffering (prebuf 0), so its larger buffer-time
// delays nothing.
constexpr std::uint64_t kStartMarginNs = 500 * GST_MSECOND;

// playbin builds a uridecodebin per stream; its source pads carry the decoded audio.
void onDecodedPad(GstElement* /*decodeBin*/, GstPad* pad, gpointer bridge)
{
    static_cast<BusBridge*>(bridge)->countDecodedAudio(pad);
}

// The stream's data waits here for the plugins it meets that may still be loading (see
// GstPreload.h); the source's connecting does not.
GstPadProbeReturn onFirstData(GstPad* /*pad*/, GstPadProbeInfo* /*info*/, gpointer /*data*/)
{
    waitForStreamPlugins();
    return GST_PAD_PROBE_REMOVE;
}

void onSourceSetup(GstElement* /*playbin*/, GstElement* source, gpointer /*data*/)
{
    ownSessionPerRun(source);
    if (const PadPtr pad{gst_element_get_static_pad(source, "src")})
        gst_pad_add_probe(pad.get(),
                          static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                       GST_PAD_PROBE_TYPE_BUFFER_LIST),
                          &onFirstData, nullptr, nullptr);
}

void onElementSetup(GstElement* /*playbin*/, GstElement* element, gpointer bridge)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory &&
        g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "uridecodebin"))
        g_signal_connect(element, "pad-added", G_CALLBACK(onDecodedPad), bridge);
}

} // namespace

void GstAudioPlayer::ElementDeleter::operator()(GstElement* element) const
{
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
}

void GstAudioPlayer::PadDeleter::operator()(GstPad* pad) const
{
    gst_object_unref(pad);
}

GstAudioPlayer::GstAudioPlayer(QObject* parent)
    : AudioPlayer(parent)
    , m_bridge(std::make_shared<BusBridge>(this))
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);

    m_pipeline.reset(gst_element_factory_make("playbin", nullptr));
    if (!m_pipeline)
        qFatal("GStreamer has no playbin");
    gst_object_ref_sink(m_pipeline.get());
    // Audio only: no video or subtitle branches are ever built.
    gst_util_set_object_arg(G_OBJECT(m_pipeline.get()), "flags", "audio");
    if (GstElement* sink = makeAudioOutput()) {
        m_sinkPad.reset(gst_element_get_static_pad(sink, "sink"));
        if (m_sinkPad) {
            m_bridge->countBuffers(m_sinkPad.get());
            m_rebuffer.watch(m_sinkPad.get());
        }
        g_object_set(m_pipeline.get(), "audio-sink", sink, nullptr);
    }
    applyVolume();
    m_outputVolume = std::make_unique<OutputVolume>(m_pipeline.get());
    connect(m_outputVolume.get(), &OutputVolume::changed, this, &GstAudioPlayer::takeOutputVolume);
    m_bridge->setAudioAheadMargin(kStartMarginNs);
    g_signal_connect(m_pipeline.get(), "element-setup", G_CALLBACK(onElementSetup), m_bridge.get());
    g_signal_connect(m_pipeline.get(), "source-setup", G_CALLBACK(onSourceSetup), nullptr);
    const BusPtr bus{gst_element_get_bus(m_pipeline.get())};
    m_bridge->attach(bus.get());

    connect(&m_progressCheck, &QTimer::timeout, this, &GstAudioPlayer::checkProgress);
    connect(&m_reach, &HostReach::checked, this, &GstAudioPlayer::takeReach);
    connect(&m_rebuffer, &Rebuffer::bufferingChanged, this, &AudioPlayer::bufferingChanged);
    // While it waits, the output takes nothing: the stream coming in is the progress.
    connect(&m_rebuffer, &Rebuffer::filling, this, &GstAudioPlayer::noteProgress);
    setStallTimeout(m_stallTimeout);
}

GstAudioPlayer::~GstAudioPlayer()
{
    // Stop the pipeline's threads first: none of them may be inside the bridge when it goes, and
    // a start still queued finds its run over.
    m_bridge->stopRun(m_pipeline.get());
    const BusPtr bus{gst_element_get_bus(m_pipeline.get())};
    m_bridge->detach(bus.get());
}

bool GstAudioPlayer::waitForSound(std::chrono::milliseconds atMost)
{
    if (m_phase != Phase::Buffering)
        return m_phase == Phase::Playing;
    return m_bridge->waitForSound(atMost);
}

void GstAudioPlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    stopPipeline();
    m_phase = Phase::Idle;
    m_item = std::move(item);
    if (m_item) {
        const QByteArray uri = m_item->url().toEncoded();
        g_object_set(m_pipeline.get(), "uri", uri.constData(), nullptr);
    }
}

void GstAudioPlayer::play()
{
    if (!m_item || m_phase == Phase::Buffering || m_phase == Phase::Playing)
        return;
    const QUrl& url = m_item->url();
    if (!url.isValid() || !gst_uri_is_valid(url.toEncoded().constData())) {
        failAtStart({failureText::notAStreamAddress(redactedUrl(url)), false,
                     PlaybackFailure::Cause::NotFound});
        return;
    }

    m_phase = Phase::Buffering;
    if (const std::optional<PlaybackFailure> failure = startRun()) {
        failAtStart(*failure);
        return;
    }
    watchProgress();
    startPlayingIfReady();
}

std::optional<PlaybackFailure> GstAudioPlayer::startRun()
{
    m_sinkReady = false;
    m_buffering = false;
    m_bufferPercent = 0;
    m_started = false;
    m_httpUnanswered = false;

    // Sound starts only once enough audio has come in (see startPlayingIfReady). Meanwhile the
    // decoded audio is held in front of the audio output rather than prerolled into it: an output
    // that prerolls early counts the wait in its clock and plays it back as silence.
    holdSink();
    applyVolume();
    const GstStateChangeReturn change = gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
    const MessagePtr early = m_bridge->takeError(m_bridge->generation());
    if (early)
        return failureOf(early.get());
    if (change == GST_STATE_CHANGE_FAILURE)
        return PlaybackFailure{failureText::couldNotStart(), true};
    // A live source has nothing to preroll and buffers as it plays.
    if (change == GST_STATE_CHANGE_NO_PREROLL)
        m_sinkReady = true;
    // Started by the pipeline's own threads, so that the sound does not wait for a main thread
    // busy building the window; startPlayingIfReady() covers the other ways to start.
    m_bridge->startWhenReady(m_pipeline.get());
    return std::nullopt;
}

void GstAudioPlayer::watchProgress()
{
    m_lastBufferCount = m_bridge->bufferCount();
    m_sinceProgress.start();
    if (!m_sinkPad)
        return;
    if (QAbstractEventDispatcher::instance()) {
        m_progressCheck.start();
        return;
    }
    // A run started before the application object has no event loop to time it yet: the checks
    // begin with the loop, if the run is still going then.
    QMetaObject::invokeMethod(
        this,
        [this, run = m_bridge->generation()] {
            if (run == m_bridge->generation() &&
                (m_phase == Phase::Buffering || m_phase == Phase::Playing))
                m_progressCheck.start();
        },
        Qt::QueuedConnection);
}

void GstAudioPlayer::pause()
{
    stopPipeline();
    m_phase = Phase::Idle;
}

void GstAudioPlayer::setVolume(double volume)
{
    if (std::isnan(volume))
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    applyVolume();
}

// playbin passes it on to the audio output (the sound server's stream volume where the output
// has one, its own volume element otherwise). Set again at each start, so that an output made
// afresh for that start, or a stream the sound server opens anew, plays at it from the first
// sample.
void GstAudioPlayer::applyVolume()
{
    m_volumeEchoes.sent(m_volume);
    gst_stream_volume_set_volume(GST_STREAM_VOLUME(m_pipeline.get()),
                                 GST_STREAM_VOLUME_FORMAT_CUBIC, m_volume);
}

// The sound server's volume is the listener's: a mixer's change stays, for this run and the next,
// and goes to the owner. Our own settings come back here too, and change nothing.
void GstAudioPlayer::takeOutputVolume(double volume)
{
    if (std::isnan(volume) || volume < 0.0 || m_volumeEchoes.isEcho(volume))
        return;
    m_volume = volume;
    emit volumeChanged(m_volume);
}

void GstAudioPlayer::setStallTimeout(std::chrono::milliseconds timeout)
{
    m_stallTimeout = timeout;
    // Checked a few times per time-out, so a stall is reported within a fifth of it.
    m_progressCheck.setInterval(
        std::clamp(timeout / 5, std::chrono::milliseconds(20), std::chrono::milliseconds(1000)));
}

void GstAudioPlayer::stopPipeline()
{
    m_reach.cancel();
    m_progressCheck.stop();
    m_rebuffer.stop();
    m_bridge->stopRun(m_pipeline.get());
}

void GstAudioPlayer::holdSink()
{
    if (m_sinkPad)
        m_bridge->holdData(m_sinkPad.get());
    m_sinkReady = !m_bridge->holding();
}

void GstAudioPlayer::startPlayingIfReady()
{
    // Enough decoded audio ahead (see kStartMarginNs); failing a count, a stream that ends before
    // the margin or one that is not decoded here, queue2 filled up. The pipeline's threads may
    // have started the run already.
    // Asked of the bridge rather than learnt from its messages, which may still wait in the
    // queue of a main thread busy building the window.
    const bool sinkReady = m_sinkReady || m_bridge->sinkWaiting();
    const bool enough = m_bridge->audioAhead() || (m_buffering && m_bufferPercent >= 100);
    if (m_phase != Phase::Buffering || (!m_bridge->playingAsked() && !(sinkReady && enough)))
        return;
    m_phase = Phase::Playing;
    m_bridge->startNow(m_pipeline.get());
}

void GstAudioPlayer::checkProgress()
{
    const std::uint64_t count = m_bridge->bufferCount();
    if (count != m_lastBufferCount) {
        m_lastBufferCount = count;
        noteProgress();
    } else if (m_sinceProgress.elapsed() >= m_stallTimeout.count()) {
        fail({failureText::noAudioFor(m_stallTimeout.count() / 1000.0), true});
    }
}

void GstAudioPlayer::noteProgress()
{
    m_sinceProgress.start();
}

void GstAudioPlayer::fail(const PlaybackFailure& failure)
{
    stopPipeline();
    m_phase = Phase::Failed;
    emit playbackFailed(failure);
}

void GstAudioPlayer::failAtStart(const PlaybackFailure& failure)
{
    stopPipeline();
    m_phase = Phase::Failed;
    // Queued, so the owner hears of it as of any other failure: after play() has returned.
    // A replace or a pause before then starts a new run, and the failure is stale.
    const std::uint64_t run = m_bridge->generation();
    QMetaObject::invokeMethod(
        this,
        [this, run, failure] {
            if (run == m_bridge->generation() && m_phase == Phase::Failed)
                emit playbackFailed(failure);
        },
        Qt::QueuedConnection);
}
