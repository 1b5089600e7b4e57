#pragma once

#include "platform/SessionEvents.h"

// Session events that the test raises by hand.
class FakeSessionEvents : public SessionEvents
{
  public:
    using SessionEvents::SessionEvents;

    void bringNetworkBack() { emit networkBack(); }
    void bringSoundOutputBack() { emit soundOutputBack(); }
    void sleep() { emit aboutToSleep(); }
    void wake() { emit resumed(); }
};
