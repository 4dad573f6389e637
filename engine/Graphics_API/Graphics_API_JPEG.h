// JPEG decoding from memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes JPEG bytes (grey, RGB or CMYK) into a new block of width x height RGBA8 pixels (bytes
// R, G, B, A; rows top first, no padding) that the caller frees with MEM_FREE; null for bytes that
// are not a whole JPEG.
uint8_t* JPEG_Decode(const uint8_t* bytes, size_t length, int* width, int* height);
