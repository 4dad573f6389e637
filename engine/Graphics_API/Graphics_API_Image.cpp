// What the image decoders share: the size limit, the texture scale and the 2 x 2 reduction.
#include "engine/Graphics_API/Graphics_API_Image.h"

#include "engine/Support/Support_Console.h"

#include <cstddef>

int g_TextureGlobalScale = 1;

bool Image_SizeAllowed(int width, int height)
{
    if (width >= 1 && height >= 1 && width <= kImage_MaxSide && height <= kImage_MaxSide)
        return true;
    DebugOutput("Image size %d x %d refused: each side must be 1 to %d\n", width, height, kImage_MaxSide);
    return false;
}

void Image_Halve(int destWidth, int destHeight, uint8_t* dest, int sourceWidth, int sourceHeight,
                 const uint8_t* source)
{
    // Reading rows r and r + 1 stays inside the source, and working in place never overwrites a
    // pixel still to be read, only while each destination side is at most half the source's.
    if (destWidth < 1 || destHeight < 1 || sourceWidth < 2 * destWidth || sourceHeight < 2 * destHeight)
        return;
    const uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(sourceWidth) << 16) / destWidth);
    const uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(sourceHeight) << 16) / destHeight);
    const size_t sourcePitch = static_cast<size_t>(sourceWidth) * 4;
    uint8_t* out = dest;
    for (int i = 0; i < destHeight; i++) {
        const size_t r = (static_cast<uint64_t>(i) * stepY) >> 16;
        const uint8_t* row0 = source + r * sourcePitch;
        const uint8_t* row1 = row0 + sourcePitch;
        for (int j = 0; j < destWidth; j++) {
            const size_t c = ((static_cast<uint64_t>(j) * stepX) >> 16) * 4;
            uint8_t pixel[4];
            for (int k = 0; k < 4; k++)
                pixel[k] = static_cast<uint8_t>((row0[c + k] + row0[c + 4 + k] + row1[c + k] + row1[c + 4 + k]) / 4);
            for (int k = 0; k < 4; k++)
                out[k] = pixel[k];
            out += 4;
        }
    }
}
