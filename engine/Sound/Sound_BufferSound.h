// Sounds made while the game runs: buffer sounds (PCM from a binary buffer) and streams (Ogg files).
#pragma once

#include <cstdint>

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t dataType, int32_t sampleRate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
// Frees every buffer sound, giving their binary buffers back (shut-down).
void Audio_FreeBufferSounds();
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
