#include "Backlog.h"

namespace demostation {

void Backlog::push(const QByteArray& frame)
{
    m_frames.push_back(frame);
    m_bytes += frame.size();
    // Whole frames only: one that would not fit is dropped entirely, never cut.
    while (m_bytes > m_limit && !m_frames.empty()) {
        m_bytes -= m_frames.front().size();
        m_frames.pop_front();
    }
}

} // namespace demostation
