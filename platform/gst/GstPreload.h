#pragma once

#include <thread>

// Loads GStreamer, its plugin registry and the plugins a player's stream goes through (HTTP
// source, stream parsers, the MPEG audio decoder, the sound server's output) on a thread of its
// own, so that this happens while the application starts its display connection rather than
// after. Call it first thing, and join the thread before a player is made: a plugin loading here
// while the player looks up its elements can be missing from the registry for that moment.
std::jthread preloadGStreamer();
