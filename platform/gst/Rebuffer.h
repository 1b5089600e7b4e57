#pragma once

#include "platform/gst/GstHandles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

// Keeps a playing run from starving in silence. The output counts as dry once the audio handed to
// it ends before the pipeline's clock: nothing came in, or what came in came late. On a link
// slower than the stream every buffer after the first dry spell comes late, and an output left
// playing throws each away, for good. So the run is paused while the network queue fills to the
// next target (see RebufferPolicy.h), then played on, in step with its clock again. Only for runs
// with a network queue; on the main thread, from the event loop.
class Rebuffer : public QObject
{
    Q_OBJECT

  public:
    explicit Rebuffer(QObject* parent = nullptr);
    ~Rebuffer() override;

    // Where the audio enters the output; watched for every later run. Call once, before the
    // pipeline leaves NULL.
    void watch(GstPad* sinkPad);
    // The run on `pipeline` plays: its output is watched from now on, and its targets start at the
    // first. The pipeline is borrowed, and must outlive the run.
    void start(GstElement* pipeline);
    // The run is over (paused, replaced or failed): nothing is watched until the next start().
    void stop();
    bool buffering() const { return m_buffering; }

  signals:
    void bufferingChanged(bool buffering);
    // The network queue's level moved while the run waits for it: the stream still comes in.
    void filling();

  private:
    void check();
    void begin();
    void end();
    int queuePercent() const;
    static GstPadProbeReturn onBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer rebuffer);

    // The running time at which the audio handed to the output ends; -1 while unknown.
    std::atomic<std::int64_t> m_queuedUntil{-1};
    GstElement* m_pipeline = nullptr;
    std::unique_ptr<GstElement, GstObjectUnref> m_queue;
    QTimer m_check;
    QElapsedTimer m_waiting;
    int m_starvations = 0;
    int m_lastPercent = -1;
    bool m_buffering = false;
};
