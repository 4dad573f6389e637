// GIF decoding from memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the first frame of GIF bytes onto its logical screen: a new block of screen width x
// height RGBA8 pixels (bytes R, G, B, A; rows top first, no padding) that the caller frees with
// MEM_FREE. Pixels the frame does not cover are transparent black. Null for a damaged GIF.
uint8_t* GIF_Decode(const uint8_t* bytes, size_t length, int* width, int* height);
