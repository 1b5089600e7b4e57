#pragma once

#include "platform/AudioPlayer.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

using GstElement = struct _GstElement;
using GstMessage = struct _GstMessage;

// AudioPlayer on one reused GStreamer playbin (audio only) into the system's default audio output.
// Bus messages reach the main thread tagged with the item they belong to, so nothing from a
// replaced item is ever reported. Sound starts once the stream has buffered; a live stream is not
// paused for a dip in its buffer. Each failure of the current item is reported once.
// The audio sink can be swapped for tests with PALMORA_AUDIO_SINK (a gst-launch description, such
// as "fakesink sync=true").
class GstAudioPlayer : public AudioPlayer
{
    Q_OBJECT

  public:
    explicit GstAudioPlayer(QObject* parent = nullptr);
    ~GstAudioPlayer() override;

    void replaceCurrentItem(std::shared_ptr<PlayerItem> item) override;
    void play() override;
    void pause() override;
    std::optional<QString> error() const override;

    // How long the stream may give no audio while it should be playing before it counts as stalled.
    void setStallTimeout(std::chrono::milliseconds timeout);

  protected:
    void customEvent(QEvent* event) override;

  private:
    struct ElementDeleter
    {
        void operator()(GstElement* element) const;
    };
    using ElementPtr = std::unique_ptr<GstElement, ElementDeleter>;

    void handleMessage(GstMessage* message);
    void fail(const PlaybackFailure& failure);

    ElementPtr m_pipeline;
    std::shared_ptr<PlayerItem> m_item;
    std::optional<QString> m_error;
    QTimer m_stallTimer;
    std::uint64_t m_generation = 0;
};
