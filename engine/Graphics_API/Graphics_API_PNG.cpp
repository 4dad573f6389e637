// PNG decoding from memory through libpng, always to RGBA8.
#include "engine/Graphics_API/Graphics_API_PNG.h"

#include "engine/Graphics_API/Graphics_API_Image.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// One decode in progress: the input, its read cursor and what has been made so far.
struct PngDecode {
    const uint8_t* data;
    size_t length;
    size_t cursor;
    int width;
    int height;
    png_structp png;
    png_infop info;
    png_infop endInfo;
    uint8_t* pixels;
    png_bytep* rows;
};

void PngRead(png_structp png, png_bytep out, png_size_t count)
{
    PngDecode* d = static_cast<PngDecode*>(png_get_io_ptr(png));
    // A request past the end means the file is truncated: a libpng error ends the decode.
    if (count > d->length - d->cursor)
        png_error(png, "Read Error");
    std::memcpy(out, d->data + d->cursor, count);
    d->cursor += count;
}

bool PngSignatureOk(const uint8_t* bytes, size_t length)
{
    return bytes && length >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

void PngRelease(PngDecode* d)
{
    if (d->png)
        png_destroy_read_struct(&d->png, &d->info, &d->endInfo);
    d->png = nullptr;
    d->info = d->endInfo = nullptr;
    if (d->rows)
        MEM_FREE(d->rows);
    d->rows = nullptr;
}

// The libpng decode into d. Runs between setjmp and libpng's longjmp: no C++ objects live here.
bool PNG_ReadImage(PngDecode* d)
{
    if (!PngSignatureOk(d->data, d->length)) {
        DebugOutput("Not a PNG\n");
        DebugOutput("ReadPNG :: a PNG error occured\n");
        return false;
    }
    d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (d->png)
        d->info = png_create_info_struct(d->png);
    if (d->info)
        d->endInfo = png_create_info_struct(d->png);
    if (!d->endInfo || setjmp(png_jmpbuf(d->png))) {
        PngRelease(d);
        if (d->pixels)
            MEM_FREE(d->pixels);
        d->pixels = nullptr;
        DebugOutput("ReadPNG :: a PNG error occured\n");
        return false;
    }
    d->cursor = 8;
    png_set_read_fn(d->png, d, PngRead);
    png_set_sig_bytes(d->png, 8);
    png_read_info(d->png, d->info);

    const int depth = png_get_bit_depth(d->png, d->info);
    const int type = png_get_color_type(d->png, d->info);
    const bool paletteAlpha = type == PNG_COLOR_TYPE_PALETTE && png_get_valid(d->png, d->info, PNG_INFO_tRNS);

    // Every image leaves here as 8-bit RGBA, whatever it was stored as.
    if (depth == 16)
        png_set_strip_16(d->png);
    if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
        png_set_expand_gray_1_2_4_to_8(d->png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d->png);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(d->png);
        if (paletteAlpha)
            png_set_tRNS_to_alpha(d->png);
    }
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB || (type == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
        png_set_filler(d->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);

    const png_uint_32 width = png_get_image_width(d->png, d->info);
    const png_uint_32 height = png_get_image_height(d->png, d->info);
    // libpng refuses sides above 2^31 - 1, so they fit an int.
    if (!Image_SizeAllowed(static_cast<int>(width), static_cast<int>(height)))
        png_error(d->png, "image too large");
    d->width = static_cast<int>(width);
    d->height = static_cast<int>(height);

    png_read_update_info(d->png, d->info);
    const size_t pitch = static_cast<size_t>(d->width) * 4;
    if (png_get_rowbytes(d->png, d->info) != pitch)
        png_error(d->png, "unexpected row size");
    d->pixels = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(pitch * d->height));
    d->rows = static_cast<png_bytep*>(MEM_ALLOC_UNCLEARED(sizeof(png_bytep) * d->height));
    for (int y = 0; y < d->height; y++)
        d->rows[y] = d->pixels + pitch * y;
    png_read_image(d->png, d->rows);
    png_read_end(d->png, d->endInfo);
    PngRelease(d);
    return true;
}

} // namespace

bool PNG_GetInfo(const uint8_t* bytes, size_t length, int* width, int* height)
{
    if (!PngSignatureOk(bytes, length)) {
        DebugOutput("Not a PNG\n");
        DebugOutput("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    PngDecode d{};
    d.data = bytes;
    d.length = length;
    d.cursor = 8;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (d.png)
        d.info = png_create_info_struct(d.png);
    if (!d.info || setjmp(png_jmpbuf(d.png))) {
        PngRelease(&d);
        DebugOutput("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    png_set_read_fn(d.png, &d, PngRead);
    png_set_sig_bytes(d.png, 8);
    png_read_info(d.png, d.info);
    const png_uint_32 w = png_get_image_width(d.png, d.info);
    const png_uint_32 h = png_get_image_height(d.png, d.info);
    PngRelease(&d);
    if (!Image_SizeAllowed(static_cast<int>(w), static_cast<int>(h))) {
        DebugOutput("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

uint8_t* PNG_Decode(const uint8_t* bytes, size_t length, int* width, int* height, bool scalingAllowed)
{
    PngDecode d{};
    d.data = bytes;
    d.length = length;
    if (!PNG_ReadImage(&d)) {
        *width = -1;
        *height = -1;
        return nullptr;
    }
    int s = g_TextureGlobalScale;
    if (scalingAllowed && s > 1) {
        for (;;) {
            if (d.width == 1 || d.height < 2)
                break;
            Image_Halve(d.width / 2, d.height / 2, d.pixels, d.width, d.height, d.pixels);
            d.width /= 2;
            d.height /= 2;
            if (s <= 3)
                break;
            s /= 2;
        }
    }
    *width = d.width;
    *height = d.height;
    return d.pixels;
}

void PNG_FreeDecoded(uint8_t* pixels)
{
    if (pixels)
        MEM_FREE(pixels);
}
