// Test helpers for image decoding: encoders writing small files in memory, and console capture.
#pragma once

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Support/Support_Console.h"

using Bytes = std::vector<uint8_t>;

// Collects every debug console line while alive.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        Lines().clear();
        Console_SetCaptureHook([](const char* text) { Lines().emplace_back(text); });
    }
    ~ConsoleCapture() { Console_SetCaptureHook(nullptr); }
    const std::vector<std::string>& lines() const { return Lines(); }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};

// A PNG of the given layout; `rows` holds the packed rows libpng expects (16-bit samples big-endian).
inline Bytes EncodePng(int width, int height, int depth, int colourType, const Bytes& rows,
                       const std::vector<png_color>& palette = {}, const Bytes& alphas = {}, bool interlaced = false)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            Bytes* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    png_write_info(png, info);
    const size_t pitch = rows.size() / size_t(height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; y++)
        pointers.push_back(const_cast<uint8_t*>(rows.data()) + pitch * y);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rewrites a PNG's IHDR size (and its CRC) so the header claims width x height.
inline Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; i++) {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; i++)
        png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// A JPEG at quality 100 written by libjpeg; `space` is JCS_GRAYSCALE, JCS_RGB (stored as RGB,
// no colour transform) or JCS_CMYK.
inline Bytes EncodeJpeg(int width, int height, J_COLOR_SPACE space, const Bytes& pixels)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_RGB ? 3 : 4;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, space);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t pitch = size_t(width) * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + pitch * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Hand-made GIF pieces, so that frames can sit anywhere and hold any index.
struct GifFrame {
    int left, top, width, height;
    Bytes indices;              // width x height colour indices, each below 4
    std::vector<uint32_t> map;  // local colour map (0xRRGGBB), empty for none
    int transparent = -1;       // graphic control extension's transparent index, -1 for none
};

inline void GifPutColourMap(Bytes& out, const std::vector<uint32_t>& map)
{
    for (uint32_t c : map) {
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
}

// The flag bits giving a colour map's size (2 to the bits + 1 entries).
inline uint8_t GifMapBits(const std::vector<uint32_t>& map)
{
    uint8_t bits = 0;
    while ((2u << bits) < map.size())
        bits++;
    return bits;
}

// LZW data of minimum code size 2 that never grows its table: a clear code before every index,
// so every code is 3 bits wide.
inline Bytes GifLzwLiterals(const Bytes& indices)
{
    std::vector<int> codes;
    for (uint8_t i : indices) {
        codes.push_back(4);
        codes.push_back(i);
    }
    codes.push_back(5);
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed.push_back(uint8_t(bits));
    Bytes out{2};
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

inline Bytes EncodeGif(int screenWidth, int screenHeight, const std::vector<uint32_t>& globalMap,
                       const std::vector<GifFrame>& frames)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    put16(screenWidth);
    put16(screenHeight);
    out.push_back(globalMap.empty() ? 0 : uint8_t(0x80 | 0x10 | GifMapBits(globalMap)));
    out.push_back(0);
    out.push_back(0);
    GifPutColourMap(out, globalMap);
    for (const GifFrame& f : frames) {
        if (f.transparent >= 0) {
            const Bytes gce{0x21, 0xF9, 4, 1, 0, 0, uint8_t(f.transparent), 0};
            out.insert(out.end(), gce.begin(), gce.end());
        }
        out.push_back(0x2C);
        put16(f.left);
        put16(f.top);
        put16(f.width);
        put16(f.height);
        out.push_back(f.map.empty() ? 0 : uint8_t(0x80 | GifMapBits(f.map)));
        GifPutColourMap(out, f.map);
        const Bytes data = GifLzwLiterals(f.indices);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

// A pixel of an RGBA8 block as 0xRRGGBBAA, for readable expectations.
inline uint32_t PixelAt(const uint8_t* pixels, int width, int x, int y)
{
    const uint8_t* p = pixels + (size_t(y) * width + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
