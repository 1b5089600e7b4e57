#pragma once

#include "platform/NotificationCenter.h"

#include <QString>

// Tells the listener what Palmora could not keep on disk, with a desktop notification and one line
// on standard error: a setting that could not be saved (once a run, as the volume wheel may fail a
// save with every notch; the setting still holds until Palmora quits), and a change to starting at
// login that failed (each time: each is the listener's own click).
class SaveFailureNotice
{
  public:
    explicit SaveFailureNotice(NotificationCenter& notifications);

    // `why` in one line, as the settings say it.
    void settingNotSaved(const QString& why);
    void startAtLoginNotChanged(bool enabled, const QString& why);

  private:
    NotificationCenter& m_notifications;
    bool m_settingTold = false;
};

// The line on standard error for a change to starting at login that failed.
QString startAtLoginFailureLine(bool enabled, const QString& why);
