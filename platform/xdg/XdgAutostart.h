#pragma once

#include "platform/Autostart.h"

#include <QString>

// Autostart by the XDG rule: a desktop entry named after the application id in the autostart
// folder of the user's configuration (~/.config/autostart, or under $XDG_CONFIG_HOME). The file is
// written whole or not at all; an entry there with Hidden=true counts as off.
class XdgAutostart : public Autostart
{
  public:
    // Starts the program at `binaryPath` (its absolute path) from the entry in `directory`.
    XdgAutostart(QString directory, QString binaryPath);

    bool isEnabled() const override;
    bool setEnabled(bool enabled, QString& error) override;

    QString entryPath() const;

  private:
    const QString m_directory;
    const QString m_binaryPath;
};

// The user's autostart folder: autostart under the XDG config directory (see userConfigHome).
QString xdgAutostartDirectory();
