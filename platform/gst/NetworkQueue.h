#pragma once

using GstElement = struct _GstElement;

// Halves the capacity of the queues that buffer the network stream inside `pipeline` (the
// buffering queue2 of its decode bin). Called once sound has started: what the queues then hold
// beyond the new capacity waits in the socket instead, so the source reads the stream in large
// blocks rather than waking for every frame the station sends. The amount of stream held in
// reserve against a network dip stays the same.
void shrinkNetworkQueues(GstElement* pipeline);

// The queue2 that buffers the network stream inside `pipeline`, with a reference the caller
// owns; null when there is none.
GstElement* networkQueue(GstElement* pipeline);
