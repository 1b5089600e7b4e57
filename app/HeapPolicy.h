#pragma once

// Keeps every large block (128 KiB and up) in a mapping of its own, given back to the system
// when freed. Without it the C library raises that limit to the largest block freed so far, and
// each large status answer read later lands in the heap, whose gaps do not shrink again: over
// days of polling the resident size creeps up. Call it first thing in main().
void keepLargeBlocksOffTheHeap();
