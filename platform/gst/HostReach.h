#pragma once

#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <cstdint>
#include <memory>

using GCancellable = struct _GCancellable;

// Whether a stream's host can be reached at all (see Reachability.h), to tell "no network" from a
// lost connection when a run got no HTTP answer. Each check looks the name up afresh, off the
// calling thread; the answer comes on the calling thread, once, and only for the latest check.
class HostReach : public QObject
{
    Q_OBJECT

  public:
    explicit HostReach(QObject* parent = nullptr);
    ~HostReach() override;

    // Starts a check of the address's host and port, dropping one under way; `run` comes back with
    // the answer.
    void check(const QUrl& address, std::uint64_t run);
    // Drops the check under way, if any: it answers nothing.
    void cancel();

  signals:
    void checked(std::uint64_t run, bool reachable);

  private:
    QThreadPool m_workers;
    std::shared_ptr<GCancellable> m_cancellable; // the check under way's, shared with its worker
    std::uint64_t m_latest = 0;
};
