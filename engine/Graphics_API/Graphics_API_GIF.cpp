// GIF decoding from memory through giflib: the first frame on its logical screen, as RGBA8.
#include "engine/Graphics_API/Graphics_API_GIF.h"

#include "engine/Graphics_API/Graphics_API_Image.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {

struct GifInput {
    const uint8_t* data;
    size_t length;
    size_t cursor;
};

int GifRead(GifFileType* gif, GifByteType* out, int count)
{
    GifInput* in = static_cast<GifInput*>(gif->UserData);
    if (count <= 0)
        return 0;
    size_t n = static_cast<size_t>(count);
    if (n > in->length - in->cursor)
        n = in->length - in->cursor;
    std::memcpy(out, in->data + in->cursor, n);
    in->cursor += n;
    return static_cast<int>(n);
}

// The transparent colour index of a frame, or -1.
int GifTransparentIndex(const SavedImage* frame)
{
    for (int i = 0; i < frame->ExtensionBlockCount; i++) {
        const ExtensionBlock& block = frame->ExtensionBlocks[i];
        if (block.Function == GRAPHICS_EXT_FUNC_CODE && block.ByteCount == 4 && (block.Bytes[0] & 1))
            return block.Bytes[3];
    }
    return -1;
}

// giflib allocates each frame's raster at the size its descriptor claims before reading any of
// it; walk the blocks first so that no frame larger than the size limit gets that far. Only sizes
// are judged here: everything else is left to giflib.
bool GifFramesAllowed(const uint8_t* data, size_t length)
{
    size_t p = 13;
    if (length < p)
        return true;
    if (data[10] & 0x80)
        p += 3u << ((data[10] & 7) + 1);
    // Skips data sub-blocks (a length byte, then that many bytes) up to the zero-length one.
    auto skipSubBlocks = [&]() {
        while (p < length && data[p] != 0)
            p += 1 + data[p];
        p++;
    };
    while (p < length) {
        const uint8_t kind = data[p++];
        if (kind == 0x21) {
            p++;
            skipSubBlocks();
        } else if (kind == 0x2C) {
            if (length - p < 9)
                return true;
            const int w = data[p + 4] | data[p + 5] << 8;
            const int h = data[p + 6] | data[p + 7] << 8;
            if (!Image_SizeAllowed(w, h))
                return false;
            const uint8_t flags = data[p + 8];
            p += 9;
            if (flags & 0x80)
                p += 3u << ((flags & 7) + 1);
            p++;
            skipSubBlocks();
        } else {
            break;
        }
    }
    return true;
}

} // namespace

uint8_t* GIF_Decode(const uint8_t* bytes, size_t length, int* width, int* height)
{
    if (!bytes || length == 0 || !GifFramesAllowed(bytes, length))
        return nullptr;
    GifInput input{bytes, length, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, GifRead, &error);
    if (!gif)
        return nullptr;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1 || !Image_SizeAllowed(gif->SWidth, gif->SHeight)) {
        DGifCloseFile(gif, &error);
        return nullptr;
    }
    const int w = gif->SWidth;
    const int h = gif->SHeight;
    const SavedImage* frame = &gif->SavedImages[0];
    const int transparent = GifTransparentIndex(frame);
    const ColorMapObject* map = frame->ImageDesc.ColorMap ? frame->ImageDesc.ColorMap : gif->SColorMap;

    // Outside the first frame, and wherever its index has no colour, the screen stays transparent.
    uint8_t* pixels = static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(w) * h * 4));
    const GifImageDesc& desc = frame->ImageDesc;
    if (map && map->Colors && frame->RasterBits && desc.Width > 0 && desc.Height > 0) {
        // The frame sits at its own place on the screen and may reach past its edges.
        const int x0 = desc.Left < 0 ? 0 : desc.Left;
        const int y0 = desc.Top < 0 ? 0 : desc.Top;
        const long long x1 = std::min<long long>(static_cast<long long>(desc.Left) + desc.Width, w);
        const long long y1 = std::min<long long>(static_cast<long long>(desc.Top) + desc.Height, h);
        for (int y = y0; y < y1; y++) {
            const GifByteType* src = frame->RasterBits + static_cast<size_t>(y - desc.Top) * desc.Width;
            uint8_t* out = pixels + (static_cast<size_t>(y) * w + x0) * 4;
            for (int x = x0; x < x1; x++, out += 4) {
                const int index = src[x - desc.Left];
                if (index >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[index];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
                out[3] = index == transparent ? 0 : 255;
            }
        }
    }
    DGifCloseFile(gif, &error);
    *width = w;
    *height = h;
    return pixels;
}
