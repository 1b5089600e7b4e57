#include "platform/gst/HostReach.h"

#include "platform/gst/Reachability.h"

namespace {

std::uint16_t portOf(const QUrl& address)
{
    const bool secure = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return static_cast<std::uint16_t>(address.port(secure ? 443 : 80));
}

} // namespace

HostReach::HostReach(QObject* parent)
    : QObject(parent)
{
    // One check runs at a time; one dropped a moment ago may still be ending.
    m_workers.setMaxThreadCount(2);
}

HostReach::~HostReach()
{
    cancel();
    m_workers.waitForDone();
}

void HostReach::check(const QUrl& address, std::uint64_t run)
{
    cancel();
    const std::uint64_t serial = ++m_latest;
    m_cancellable = newCancellable();
    const std::string host = address.host(QUrl::FullyEncoded).toStdString();
    const std::uint16_t port = portOf(address);
    m_workers.start([this, serial, run, host, port, cancellable = m_cancellable] {
        const bool reachable = hostReachable(host, port, cancellable.get());
        // The owner waits for its workers before it goes, so it is there to take the answer.
        QMetaObject::invokeMethod(
            this,
            [this, serial, run, reachable] {
                if (serial == m_latest)
                    emit checked(run, reachable);
            },
            Qt::QueuedConnection);
    });
}

void HostReach::cancel()
{
    ++m_latest;
    if (m_cancellable)
        ::cancel(m_cancellable.get());
    m_cancellable.reset();
}
