#pragma once

#include "platform/AudioPlayer.h"
#include "platform/gst/HostReach.h"
#include "platform/gst/OutputVolume.h"
#include "platform/gst/Rebuffer.h"
#include "platform/gst/VolumeEchoes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

using GstElement = struct _GstElement;
using GstMessage = struct _GstMessage;
using GstPad = struct _GstPad;
class BusBridge;

// AudioPlayer on one reused GStreamer playbin (audio only) into the system's default audio output.
// Bus messages reach the main thread tagged with the run they belong to, so nothing from a replaced
// or stopped item is ever reported. Sound starts as soon as it can flow without a gap: at once when
// the server sends a backlog on connecting, after half a second of stream when it does not; a dip
// in the buffer afterwards does not pause it, but an output that runs dry waits for a larger one
// (see Rebuffer.h). Each failure of a run is reported once through
// playbackFailed(), queued even when it is known at once in play(). A run that got no HTTP answer
// at all fails as a lost connection (or as no network, if the last check found the host out of
// reach); the station's host is then checked afresh (see HostReach.h) and, should the check find
// otherwise, failureCauseFound() says no network, or a lost connection. PALMORA_AUDIO_SINK (a
// gst-launch description such as "fakesink sync=true") swaps the audio output, for tests.
class GstAudioPlayer : public AudioPlayer
{
    Q_OBJECT

  public:
    explicit GstAudioPlayer(QObject* parent = nullptr);
    ~GstAudioPlayer() override;

    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override;
    void play() override;
    // Stops the pipeline altogether (NULL): the connection and the audio device are let go, and
    // play() starts the item afresh, at the live point.
    void pause() override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }

    // How long a run may bring no audio while it should be playing before it counts as stalled.
    void setStallTimeout(std::chrono::milliseconds timeout);

    // Blocks until the run that play() started sounds or has failed, or for `atMost`: whether it
    // sounds. For a launch that has more to do than the processors can do at once, before its
    // event loop runs: the sound starts on the pipeline's own threads, and what the run reports
    // waits for the loop.
    bool waitForSound(std::chrono::milliseconds atMost);

  protected:
    void customEvent(QEvent* event) override;

  private:
    enum class Phase { Idle, Buffering, Playing, Failed };

    struct ElementDeleter
    {
        void operator()(GstElement* element) const;
    };
    struct PadDeleter
    {
        void operator()(GstPad* pad) const;
    };

    void applyVolume();
    void takeOutputVolume(double volume);
    std::optional<PlaybackFailure> startRun();
    void watchProgress();
    void stopPipeline();
    void holdSink();
    void startPlayingIfReady();
    void checkProgress();
    void noteProgress();
    void fail(const PlaybackFailure& failure);
    void failAtStart(const PlaybackFailure& failure);
    void handleMessage(GstMessage* message);
    void failOnError(GstMessage* error);
    void noteHttpAnswer(GstMessage* answer);
    void takeReach(std::uint64_t run, bool reachable);
    PlaybackFailure failureOf(GstMessage* error) const;

    // Declared before the pipeline so that they outlive the pipeline's threads.
    std::shared_ptr<BusBridge> m_bridge;
    Rebuffer m_rebuffer;
    std::unique_ptr<GstElement, ElementDeleter> m_pipeline;
    std::unique_ptr<GstPad, PadDeleter> m_sinkPad; // where audio enters the audio output
    std::shared_ptr<PlayerItem> m_item;
    std::unique_ptr<OutputVolume> m_outputVolume;

    Phase m_phase = Phase::Idle;
    double m_volume = 1.0;
    VolumeEchoes m_volumeEchoes;
    bool m_sinkReady = false; // the audio output is ready without holding (no pad, or live)
    bool m_buffering = false; // a buffering message has come in this run
    int m_bufferPercent = 0;
    bool m_started = false;
    bool m_httpUnanswered = false; // the HTTP source got no answer in this run

    HostReach m_reach;
    // The host the last check found out of reach, until a run of it sounds.
    QString m_outOfReachHost;

    std::chrono::milliseconds m_stallTimeout{10000};
    QTimer m_progressCheck;
    QElapsedTimer m_sinceProgress;
    std::uint64_t m_lastBufferCount = 0;
};
