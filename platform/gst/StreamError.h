#pragma once

#include "platform/AudioPlayer.h"

#include <QString>

// An error reported by the pipeline, as plain values so it can be judged without GStreamer.
struct StreamError
{
    enum class Domain { Core, Library, Resource, Stream, Other };

    Domain domain = Domain::Other;
    int code = 0; // the GStreamer error code within its domain
    QString message;
    QString debug;
    // Whether the audio output accepted any audio format when the error came. One with no device
    // left behind it (its sink unloaded, as when a USB or Bluetooth output goes) accepts none, and
    // the decoders then find nothing to decode into.
    bool outputTakesAudio = true;
};

// What an error means to the listener.
struct StreamVerdict
{
    PlaybackFailure::Cause cause = PlaybackFailure::Cause::ConnectionLost;
    // Whether starting the stream afresh may well mend it soon.
    bool recoverable = true;
};

// The cause, from the error's domain, code and the HTTP status in its debug text: a 404 or 410
// answer is a stream not found; a 401, 403 or a proxy's 407 is access denied; a name that does not
// resolve or an unreachable network is no network; an error of the audio output, or an output that
// takes no audio, is no sound output; content nothing here decodes is not audio; anything else is a
// lost connection. A missing, forbidden or undecodable stream, another client error (HTTP 4xx but a
// time-out or rate limit) or a refused certificate rarely mends soon; the rest may. libsoup 3
// names no reason when no answer came at all: that is a lost connection here, and the player
// checks the host itself (see HostReach.h).
StreamVerdict judge(const StreamError& error);
