#pragma once

#include <string>
#include <thread>

// Loads GStreamer, its plugin registry and the plugins a player's stream goes through (HTTP
// source, stream parsers, the MPEG audio decoder, the sound server's output) on a thread of its
// own, so that this happens while the application starts its display connection rather than
// after. Call it first thing, and join the thread before a player is made: a plugin loading here
// while the player looks up its elements can be missing from the registry for that moment.
std::jthread preloadGStreamer();

// Readies, on a thread of its own, what the HTTP source's first connection to an http(s) `uri`
// would otherwise set up while the listener waits: the TLS backend with the system's certificate
// authorities, and the desktop's proxy settings. Each is made once per process and shared, so
// the source finds them ready. Nothing needs to wait for the thread.
std::jthread preloadStreamNetworking(std::string uri);
