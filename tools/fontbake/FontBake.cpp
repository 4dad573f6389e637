// Glyph pages from FreeType, and their PNG encoding.
#include "tools/fontbake/FontBake.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int32_t Ceil64(FT_Pos v)
{
    return int32_t(std::ceil(double(v) / 64.0));
}

struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// One rendered glyph before placement.
struct Rendered {
    DFGlyph glyph;
    int32_t rowOffset = 0;      // rows from the rectangle's top to the bitmap's first row
    int32_t columnOffset = 0;   // columns from the rectangle's left to the bitmap's first column
    int32_t bitmapWidth = 0, bitmapRows = 0;
    std::vector<uint8_t> alpha;
};

uint8_t Coverage(const FT_Bitmap& bitmap, uint32_t row, uint32_t column)
{
    const uint8_t* line = bitmap.buffer + int64_t(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (line[column / 8] >> (7 - column % 8)) & 1 ? 255 : 0;
    return line[column];
}

} // namespace

bool FontBake_Render(const FontBakeOptions& options, FontBakeResult& result, std::string& error)
{
    result = FontBakeResult{};
    Library ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(ft.library, options.fontFile.c_str(), 0, &ft.face) != 0) {
        error = "cannot open font file " + options.fontFile;
        return false;
    }
    if (FT_Set_Char_Size(ft.face, 0, FT_F26Dot6(options.size * 64.0f), 96, 96) != 0 ||
        FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE) != 0) {
        error = "cannot size " + options.fontFile;
        return false;
    }
    const FT_Size_Metrics& metrics = ft.face->size->metrics;
    result.lineHeight = Ceil64(metrics.height);
    const FT_Pos ascender = metrics.ascender;
    const FT_Int32 loadFlags = FT_LOAD_RENDER | (options.antialias ? 0 : FT_LOAD_TARGET_MONO);

    std::vector<Rendered> rendered;
    for (uint32_t code = options.first; code <= options.last; code++) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, code);
        if (index == 0 || FT_Load_Glyph(ft.face, index, loadFlags) != 0)
            continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Rendered r;
        r.glyph.code = uint16_t(code);
        r.glyph.shift = int16_t(Ceil64(slot->advance.x));
        r.bitmapWidth = int32_t(bitmap.width);
        r.bitmapRows = int32_t(bitmap.rows);
        r.rowOffset = std::max(0, Ceil64(ascender - slot->metrics.horiBearingY));
        r.alpha.resize(size_t(r.bitmapWidth) * size_t(r.bitmapRows));
        for (int32_t y = 0; y < r.bitmapRows; y++)
            for (int32_t x = 0; x < r.bitmapWidth; x++)
                r.alpha[size_t(y) * r.bitmapWidth + x] = Coverage(bitmap, uint32_t(y), uint32_t(x));
        if (options.fullCells) {
            r.columnOffset = std::max(0, slot->bitmap_left);
            r.glyph.offset = 0;
            r.glyph.width = uint16_t(std::max<int32_t>(r.glyph.shift, r.columnOffset + r.bitmapWidth));
            r.glyph.height = int16_t(std::max(result.lineHeight, r.rowOffset + r.bitmapRows));
        } else {
            r.glyph.offset = int16_t(Ceil64(slot->metrics.horiBearingX));
            r.glyph.width = uint16_t(r.bitmapWidth);
            r.glyph.height = int16_t(r.bitmapRows > 0 ? r.rowOffset + r.bitmapRows : 0);
        }
        rendered.push_back(std::move(r));
    }

    // Shelf packing, two pixels between glyphs and from the page's edges.
    constexpr int32_t kGap = 2;
    int32_t x = kGap, y = kGap, shelf = 0;
    for (Rendered& r : rendered) {
        const int32_t w = r.glyph.width, h = r.glyph.height;
        if (x + w + kGap > options.pageWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        if (w + 2 * kGap > options.pageWidth) {
            error = "glyph wider than the page";
            return false;
        }
        r.glyph.x = uint16_t(x);
        r.glyph.y = uint16_t(y);
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    const int32_t used = y + shelf + kGap;
    result.width = options.pageWidth;
    result.height = options.pageHeight > 0 ? options.pageHeight : used;
    if (used > result.height) {
        error = "glyphs do not fit the page";
        return false;
    }
    result.pixels.assign(size_t(result.width) * size_t(result.height), 0x00FFFFFFu);
    for (const Rendered& r : rendered) {
        for (int32_t row = 0; row < r.bitmapRows; row++) {
            for (int32_t col = 0; col < r.bitmapWidth; col++) {
                const int32_t px = r.glyph.x + r.columnOffset + col, py = r.glyph.y + r.rowOffset + row;
                if (px >= result.width || py >= result.height)
                    continue;
                result.pixels[size_t(py) * result.width + px] =
                    0x00FFFFFFu | uint32_t(r.alpha[size_t(row) * r.bitmapWidth + col]) << 24;
            }
        }
        result.glyphs.push_back(r.glyph);
    }
    return true;
}

std::vector<uint8_t> FontBake_EncodePng(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int32_t y = 0; y < height; y++) {
        for (int32_t x = 0; x < width; x++) {
            const uint32_t p = pixels[size_t(y) * width + x];
            for (int c = 0; c < 4; c++)
                row[size_t(x) * 4 + c] = uint8_t(p >> (8 * c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
