#pragma once

#include <QByteArray>
#include <QList>
#include <deque>

namespace demostation {

// The most recent whole MP3 frames, at most a given number of bytes in all: what a new listener
// gets at once on connecting, as real stations send their burst-on-connect. A limit of 0 keeps
// nothing, so a listener starts with the next live frame.
class Backlog
{
  public:
    // 64 KiB, the common server default: about 4 s at 128 kbit/s.
    static constexpr qint64 kDefaultBytes = 64 * 1024;

    explicit Backlog(qint64 limitBytes)
        : m_limit(limitBytes)
    {
    }

    void push(const QByteArray& frame);
    // Oldest first; starts at a frame boundary.
    QList<QByteArray> frames() const { return {m_frames.cbegin(), m_frames.cend()}; }
    qint64 bytes() const { return m_bytes; }

  private:
    const qint64 m_limit;
    std::deque<QByteArray> m_frames;
    qint64 m_bytes = 0;
};

} // namespace demostation
