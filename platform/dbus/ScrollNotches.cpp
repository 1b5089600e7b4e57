#include "platform/dbus/ScrollNotches.h"

#include <cstdlib>

namespace {

// One notch of a common wheel in Qt's angle: eighths of a degree.
constexpr int kNotchAngle = 120;
// A step host sends a handful of steps at most, even for a fast flick; a Qt host's finest wheels
// send 15 an event. Anything from here on is an angle.
constexpr int kSmallestAngle = 8;

} // namespace

int ScrollNotches::take(int delta, QStringView orientation)
{
    if (orientation.compare(u"vertical", Qt::CaseInsensitive) != 0)
        return 0;
    if (orientation.startsWith(u'V') || std::abs(delta) >= kSmallestAngle)
        m_angles = true;
    if (m_angles) {
        m_rest += delta;
    } else {
        if (delta == 0)
            return 0;
        if (m_step == 0 || std::abs(delta) < m_step)
            m_step = std::abs(delta);
        // Down positive: a notch up is louder.
        m_rest -= delta;
    }
    const int notch = m_angles ? kNotchAngle : m_step;
    const int notches = m_rest / notch;
    m_rest -= notches * notch;
    return notches;
}
