#pragma once

#include <string>
#include <thread>

// Loads GStreamer, its plugin registry and the plugins a player's stream goes through on a thread
// of its own, so that this happens beside the rest of a launch rather than before it. In two
// steps: first what a player needs to make its elements and connect (playbin, the HTTP source,
// the sound server's output), then what the stream's data meets (type finding, parsers, the MPEG
// audio decoder, conversions), which can load while the source connects. Call it first thing;
// the thread ends once both are loaded.
//
// A plugin loading on one thread while another looks up its elements can be missing from the
// registry for that moment: so a player is made only after waitForPlayerPlugins(), and its
// stream's data goes on only after waitForStreamPlugins().
std::jthread preloadGStreamer();
// Blocks until the first step is loaded; at once where no preload was started.
void waitForPlayerPlugins();
// Blocks until both steps are loaded; at once where no preload was started.
void waitForStreamPlugins();

// Readies, on a thread of its own, what the HTTP source's first connection to an http(s) `uri`
// would otherwise set up while the listener waits: the TLS backend with the system's certificate
// authorities, and the desktop's proxy settings. Each is made once per process and shared, so
// the source finds them ready. Nothing needs to wait for the thread.
std::jthread preloadStreamNetworking(std::string uri);
