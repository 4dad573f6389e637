// PNG reading as the texture layer uses it: the size from the header, and the pixels on first bind.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads width and height from a PNG's header without decoding the image. False, after the console
// message, when the bytes are not a readable PNG; the outputs are then left as they were.
bool PNG_GetInfo(const uint8_t* bytes, size_t length, int* width, int* height);

// Decodes a PNG to RGBA8 pixels (bytes R, G, B, A; rows top first, no padding: width * height * 4
// bytes). Returns a block the caller owns and releases with PNG_FreeDecoded, or null with width and
// height set to -1. With scalingAllowed the texture scale setting may halve the image, so the
// returned size can be smaller than the header's.
uint8_t* PNG_Decode(const uint8_t* bytes, size_t length, int* width, int* height, bool scalingAllowed);

// Releases a block returned by PNG_Decode; null is ignored.
void PNG_FreeDecoded(uint8_t* pixels);
