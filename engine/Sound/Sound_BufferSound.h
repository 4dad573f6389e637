// Sounds made while the game runs: buffer sounds (PCM from a binary buffer) and streams (Ogg files).
#pragma once

#include <cstdint>

// What a buffer sound needs of a binary buffer: the bytes in use and the count of its other holders.
struct AudioBufferAccess {
    const uint8_t* data;
    int32_t usedSize;
    int32_t* useCount;
};
// Finds a binary buffer of the table of buffers by index; false when there is none. The table of
// buffers installs it; until then no index names a buffer.
typedef bool (*AudioBufferLookup)(int32_t index, AudioBufferAccess* out);
// Makes a new byte buffer (kind buffer_fast) of `size` bytes, all of them in use, and answers its
// index and its bytes; -1 when it cannot.
typedef int32_t (*AudioBufferCreator)(int32_t size, uint8_t** data);
void Audio_SetBufferAccess(AudioBufferLookup lookup, AudioBufferCreator creator);
// The installed creator's new buffer, or -1 without one.
int32_t Audio_CreateByteBuffer(int32_t size, uint8_t** data);

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t sampleRate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
// Frees every buffer sound, giving their binary buffers back (shut-down).
void Audio_FreeBufferSounds();
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
