#pragma once

#include <QString>

// Whether the application starts by itself when the user logs in to the desktop.
class Autostart
{
  public:
    virtual ~Autostart() = default;

    // Read afresh each time: the user may change it elsewhere.
    virtual bool isEnabled() const = 0;
    // Turns starting at login on or off; false, with why in one line in `error`, when that
    // failed (isEnabled() then tells what holds).
    virtual bool setEnabled(bool enabled, QString& error) = 0;
};
