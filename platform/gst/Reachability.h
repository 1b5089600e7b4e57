#pragma once

#include <cstdint>
#include <memory>
#include <string>

using GCancellable = struct _GCancellable;

// Whether a host can be reached at all: its name is looked up now (an IP address needs no look-up)
// and a connection to `port` is tried at each address it gives, one after another. The host is out
// of reach when its name does not resolve, or when every address is unreachable (no route to its
// network, or to it); a refusal, an accepted connection or a time-out all show a network. Blocks;
// a cancelled check ends soon, and its answer means nothing.
bool hostReachable(const std::string& host, std::uint16_t port, GCancellable* cancellable);

// A cancellation that a check and its owner share.
std::shared_ptr<GCancellable> newCancellable();
void cancel(GCancellable* cancellable);
