#pragma once

#include <QtGlobal>

// Builds the media-key word (MediaKeyEvent::data1) that the platform reports for a key: the key
// code in the upper 16 bits, the key state in bits 8 to 15, the repeat flag in bit 0.
constexpr int kMediaKeyPlayPause = 16;
constexpr int kMediaKeyStateDown = 0x0A;
constexpr int kMediaKeyStateUp = 0x0B;

constexpr qint32 encodeMediaKey(int keyCode, int keyState, bool repeat = false)
{
    const quint32 word = ((static_cast<quint32>(keyCode) & 0xFFFFu) << 16) |
                         ((static_cast<quint32>(keyState) & 0xFFu) << 8) | (repeat ? 1u : 0u);
    return static_cast<qint32>(word);
}
