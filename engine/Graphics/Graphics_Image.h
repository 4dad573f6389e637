// Decoding of PNG, JPEG and GIF bytes into 32-bit pixels (bytes R, G, B, A; rows top down, no padding).
#pragma once

#include <cstddef>
#include <cstdint>

// Neither side of a decoded image may exceed this: it keeps width x height x 4 well inside an int
// and stops a hostile header from asking for an absurd block.
constexpr int kImage_MaxSide = 16384;

// True when a width x height image of 32-bit pixels may be made; otherwise says why on the debug
// console. Every decoder and bitmap constructor that takes a size from outside asks this first.
bool Image_SizeAllowed(int width, int height);

// The engine-wide texture scale (texture_global_scale): PNG_Decode halves images while scaling is
// allowed and this is above 1.
extern int g_TextureGlobalScale;

// Reads the size of PNG bytes without decoding them. False (outputs untouched) after printing
// "Not a PNG" for a bad signature and "getTextureInfo :: a PNG error occured" for every failure.
bool PNG_GetInfo(const uint8_t* bytes, size_t length, int* width, int* height);

// Decodes PNG bytes into a new block of width x height RGBA8 pixels, whatever the source's depth
// or colour type. The caller owns the block and releases it with PNG_FreeDecoded. On failure:
// null, and width and height are -1.
uint8_t* PNG_Decode(const uint8_t* bytes, size_t length, int* width, int* height, bool scalingAllowed);
void PNG_FreeDecoded(uint8_t* pixels);

// 2 x 2 box reduction of 32-bit pixels; destination and source may be the same buffer. Each
// destination side must be at least 1 and at most half the source side, else nothing happens.
void Image_Halve(int destWidth, int destHeight, uint8_t* dest, int sourceWidth, int sourceHeight,
                 const uint8_t* source);

// Decode JPEG or GIF bytes into a new block of RGBA8 pixels (engine memory, freed by the caller
// with MEM_FREE), or null.
uint8_t* JPEG_Decode(const uint8_t* bytes, size_t length, int* width, int* height);
uint8_t* GIF_Decode(const uint8_t* bytes, size_t length, int* width, int* height);
