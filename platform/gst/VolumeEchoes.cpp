#include "platform/gst/VolumeEchoes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Volumes closer than this are the same: the sound server keeps its volumes in steps of about
// 1/65536 of the full one, so what comes back of a volume set is not exactly it.
constexpr double kSameVolume = 0.002;
// Settings that never come back are not kept for ever.
constexpr std::size_t kKept = 16;

} // namespace

void VolumeEchoes::sent(double volume)
{
    m_sent.push_back(volume);
    if (m_sent.size() > kKept)
        m_sent.pop_front();
}

bool VolumeEchoes::isEcho(double volume)
{
    const auto match = std::find_if(m_sent.begin(), m_sent.end(), [volume](double sent) {
        return std::abs(sent - volume) < kSameVolume;
    });
    if (match == m_sent.end()) {
        m_sent.clear();
        return false;
    }
    // The last one set stays: it may be heard again as a new stream opens at it.
    if (match + 1 == m_sent.end())
        m_sent.erase(m_sent.begin(), match);
    else
        m_sent.erase(m_sent.begin(), match + 1);
    return true;
}
