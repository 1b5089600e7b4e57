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
    if (!m_angles)
        return -delta;
    m_rest += delta;
    const int notches = m_rest / kNotchAngle;
    m_rest -= notches * kNotchAngle;
    return notches;
}
