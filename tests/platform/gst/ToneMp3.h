#pragma once

#include <QByteArray>

// An MP3 of a 440 Hz tone at 128 kb/s, about `seconds` long, encoded by GStreamer (initialised
// here if it is not yet); empty when it could not be encoded.
QByteArray toneMp3(double seconds);
