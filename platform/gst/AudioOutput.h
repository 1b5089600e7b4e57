#pragma once

using GstElement = struct _GstElement;

// The audio output for the player's pipeline, floating: the one PALMORA_AUDIO_SINK describes (a
// gst-launch description, for tests), else the system's default output. The default writes to the
// sound server in 50 ms periods rather than 10 ms ones: a radio stream needs no lower latency,
// and the output's threads then wake a fifth as often; its buffer holds 400 ms, so a late wake-up
// does not run it dry. Null when no output can be made.
GstElement* makeAudioOutput();
