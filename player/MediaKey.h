#pragma once

#include <QtGlobal>

// A media-key word decoded: the key code (upper 16 bits) and the key state (bits 8 to 15).
struct MediaKey
{
    int keyCode = 0;
    int keyState = 0;
};

constexpr int kPlayPauseKeyCode = 16;
constexpr int kKeyDownState = 0x0A;

constexpr MediaKey decodeMediaKey(qint32 data1)
{
    const auto word = static_cast<quint32>(data1);
    return MediaKey{static_cast<int>((word & 0xFFFF0000u) >> 16),
                    static_cast<int>((word & 0xFF00u) >> 8)};
}

// Only a key-down of play/pause toggles; its release, repeats' other bits and other keys do not.
constexpr bool isPlayPauseKeyDown(qint32 data1)
{
    const MediaKey key = decodeMediaKey(data1);
    return key.keyCode == kPlayPauseKeyCode && key.keyState == kKeyDownState;
}
