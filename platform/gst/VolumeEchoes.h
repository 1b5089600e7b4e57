#pragma once

#include <deque>

// Tells the player's own volume settings, as the sound server sends them back, from a change made
// elsewhere (the desktop's mixer). Settings come back in the order they were made, each at most
// once, some not at all (one that changed nothing, or made while no stream was open); so a value
// heard back drops every setting up to the one it matches, and any other value is a change made
// elsewhere, which forgets them all.
class VolumeEchoes
{
  public:
    // The player set this volume.
    void sent(double volume);
    // Whether this volume, heard from the sound server, is one the player set.
    bool isEcho(double volume);

  private:
    std::deque<double> m_sent;
};
