#pragma once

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

// Whether starting the stream afresh may mend the error. A dropped or refused connection, a server
// error or a corrupt stretch of a stream may; a missing stream (HTTP 4xx), a refused certificate or
// a format nothing here can decode will not.
bool isRecoverable(const StreamError& error);
