#pragma once

#include <QObject>

// What the system says about the session's life that playback must follow: the network or the
// sound output coming back after an outage, and the machine going to sleep and waking up. Signals
// on the main thread.
class SessionEvents : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

  signals:
    // The network reaches the internet again after it did not.
    void networkBack();
    // The sound server appeared or returned, or it gained an output (a sink).
    void soundOutputBack();
    // The machine is about to sleep.
    void aboutToSleep();
    // The machine woke from sleep.
    void resumed();
};
