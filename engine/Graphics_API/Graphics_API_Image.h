// What the image decoders share: the size limit, the texture scale setting and the 2 x 2 reduction.
#pragma once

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

// 2 x 2 box reduction of 32-bit pixels; destination and source may be the same buffer. Each
// destination side must be at least 1 and at most half the source side, else nothing happens.
void Image_Halve(int destWidth, int destHeight, uint8_t* dest, int sourceWidth, int sourceHeight,
                 const uint8_t* source);
