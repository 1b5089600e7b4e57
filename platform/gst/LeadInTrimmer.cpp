#include "platform/gst/LeadInTrimmer.h"

#include "platform/gst/GstHandles.h"

#include <gst/audio/audio.h>

namespace {

// A stream joined midway decodes to silence at first: an MP3 decoder has no use for the frames
// whose bit reservoir went before the join, an AAC one has its priming samples. Up to this much
// of it is left out, so the first thing played is the station's sound rather than the join's.
constexpr std::uint64_t kLeadInAtMost = 150 * GST_MSECOND;

// Whether every sample of the buffer is the format's silence.
bool isSilence(GstBuffer* buffer, const GstAudioInfo& format)
{
    if (!format.finfo || format.finfo->width <= 0 || format.finfo->width % 8 != 0)
        return false;
    const std::size_t width = format.finfo->width / 8;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    bool silent = map.size > 0;
    for (std::size_t at = 0; silent && at < map.size; ++at)
        silent = map.data[at] == format.finfo->silence[at % width];
    gst_buffer_unmap(buffer, &map);
    return silent;
}

} // namespace

void LeadInTrimmer::trim(GstPad* pad)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &LeadInTrimmer::onDecoded, this, nullptr);
}

void LeadInTrimmer::restart()
{
    m_leadingIn = true;
    m_leftOut = 0;
    m_leftOutFrom = GST_CLOCK_TIME_NONE;
}

GstPadProbeReturn LeadInTrimmer::onDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* trimmer = static_cast<LeadInTrimmer*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    // Looked up only while it is needed: at the start of a run, or for a buffer without a duration.
    GstAudioInfo format;
    gst_audio_info_init(&format);
    std::uint64_t duration = GST_BUFFER_DURATION(buffer);
    if (trimmer->m_leadingIn || !GST_CLOCK_TIME_IS_VALID(duration)) {
        if (const CapsPtr caps{gst_pad_get_current_caps(pad)})
            gst_audio_info_from_caps(&format, caps.get());
    }
    if (!GST_CLOCK_TIME_IS_VALID(duration)) {
        // Decoders set it; should one not, the format tells.
        duration = format.bpf > 0 && format.rate > 0
                       ? gst_util_uint64_scale(gst_buffer_get_size(buffer) / format.bpf, GST_SECOND,
                                               format.rate)
                       : 0;
    }
    if (trimmer->m_leadingIn) {
        if (trimmer->m_leftOut + duration <= kLeadInAtMost && isSilence(buffer, format)) {
            if (trimmer->m_leftOut == 0)
                trimmer->m_leftOutFrom = GST_BUFFER_PTS(buffer);
            trimmer->m_leftOut += duration;
            return GST_PAD_PROBE_DROP;
        }
        trimmer->m_leadingIn = false;
        // What follows keeps its pace; it only starts that much earlier. Measured between the
        // timestamps, not summed from durations: decoders round each duration up, and a sum that
        // overshot this buffer's start by a nanosecond would have the output drop it as late.
        // Audio without timestamps is played as it comes, and needs no shift.
        const GstClockTime from = trimmer->m_leftOutFrom;
        const GstClockTime to = GST_BUFFER_PTS(buffer);
        if (trimmer->m_leftOut > 0 && GST_CLOCK_TIME_IS_VALID(from) &&
            GST_CLOCK_TIME_IS_VALID(to) && to > from)
            gst_pad_set_offset(pad, -static_cast<gint64>(to - from));
    }
    trimmer->m_kept(pad, duration);
    return GST_PAD_PROBE_OK;
}
