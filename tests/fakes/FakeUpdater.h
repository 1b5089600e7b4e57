#pragma once

#include "platform/Updater.h"

// Counts the update checks asked for.
class FakeUpdater : public Updater
{
  public:
    void checkForUpdates() override { ++checks; }

    int checks = 0;
};
