#pragma once

using GstElement = struct _GstElement;

// Readies the HTTP source of one run: it makes a network session of its own, which ends with the
// run. The source would otherwise offer its session to the pipeline, which keeps it and hands it
// to every later run's source: one HTTP thread serving the teardown of each run while the next
// starts, and the station's connections and resolved addresses of the first run kept for good,
// so a station whose name moves to a new address is never found there. Any other source is left
// as it is.
void ownSessionPerRun(GstElement* source);
