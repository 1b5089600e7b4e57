#pragma once

// Looks for a newer version of Palmora and shows the result in its own small dialog.
class Updater
{
  public:
    virtual ~Updater() = default;
    // Starts a check; a check already under way makes this do nothing. Nothing comes back.
    virtual void checkForUpdates() = 0;
};
