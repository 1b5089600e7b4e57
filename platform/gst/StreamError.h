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
};

// Whether starting the stream afresh may well mend the error soon. A name that does not resolve, a
// dropped or refused connection, a server error, a sound output that would not open or a corrupt
// stretch of a stream may; a missing or forbidden stream (HTTP 4xx), a refused certificate, or
// content that nothing here can decode (a portal's page instead of audio) rarely will.
bool isRecoverable(const StreamError& error);

// What lies behind the error, for telling the listener: a 404 or 410 answer is a stream not
// found; a name that does not resolve or an unreachable network is no network; an error of the
// audio output (a sink, or opening the output) is no sound output; content nothing here decodes is
// not audio; anything else is a lost connection.
PlaybackFailure::Cause causeOf(const StreamError& error);
