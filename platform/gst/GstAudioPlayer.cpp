#include "platform/gst/GstAudioPlayer.h"

#include <gst/gst.h>

void GstAudioPlayer::ElementDeleter::operator()(GstElement* element) const
{
    gst_element_set_state(element, GST_STATE_NULL);
    gst_object_unref(element);
}

GstAudioPlayer::GstAudioPlayer(QObject* parent)
    : AudioPlayer(parent)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

GstAudioPlayer::~GstAudioPlayer() = default;

void GstAudioPlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    m_item = std::move(item);
    ++m_generation;
}

void GstAudioPlayer::play() {}

void GstAudioPlayer::pause() {}

std::optional<QString> GstAudioPlayer::error() const
{
    return m_error;
}

void GstAudioPlayer::setStallTimeout(std::chrono::milliseconds timeout)
{
    m_stallTimer.setInterval(timeout);
}

void GstAudioPlayer::customEvent(QEvent* /*event*/) {}

void GstAudioPlayer::handleMessage(GstMessage* /*message*/) {}

void GstAudioPlayer::fail(const PlaybackFailure& failure)
{
    emit playbackFailed(failure);
}
