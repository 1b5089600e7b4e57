#pragma once

#include "platform/Autostart.h"

// Starting at login as a flag; `failure` set makes each change fail with it.
class FakeAutostart : public Autostart
{
  public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool on, QString& error) override
    {
        ++changes;
        if (!failure.isEmpty()) {
            error = failure;
            return false;
        }
        enabled = on;
        return true;
    }

    bool enabled = false;
    QString failure;
    int changes = 0;
};
