#pragma once

#include <thread>

// Readies, on a thread of its own, what the first stream's HTTP source would otherwise set up after
// play(): the source's plugin and its HTTP library, GIO's proxy resolver and the TLS certificate
// database (the whole system store, parsed). All are made once per process and then shared, so
// the first play() finds them ready while the rest of the application is still starting. Join
// the returned thread before the process ends.
std::thread warmUpNetworkSource();
