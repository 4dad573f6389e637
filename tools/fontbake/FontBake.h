// Renders a font file's glyphs with FreeType onto one page, in the engine's glyph layout: each
// rectangle starts at the face's ascender line, the glyph's offset and advance are whole pixels,
// and glyphs sit two pixels apart so the one-pixel border text quads draw stays clear.
// Used at build time for the engine's built-in fonts and by the stand-in data generator.
#pragma once

#include "tools/datafile/DataFile_Writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct FontBakeOptions {
    std::string fontFile;
    float size = 12.0f;          // points at 96 dpi, as font_add renders
    bool antialias = true;       // off: one bit per pixel (alpha 0 or 255)
    uint32_t first = 32;         // the characters baked, first .. last inclusive
    uint32_t last = 127;
    int32_t pageWidth = 256;
    int32_t pageHeight = 0;      // 0: as high as the glyphs need; else fixed (baking fails when they do not fit)
    // Each rectangle is the glyph's whole cell: advance wide, line height high, offset 0.
    bool fullCells = false;
};

struct FontBakeResult {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;    // width x height, white with the coverage as alpha (red in the low byte)
    std::vector<DFGlyph> glyphs;     // ascending codes; characters the face lacks are left out
    int32_t lineHeight = 0;          // the face's line height in pixels
};

// False with a reason when the file cannot be read or the glyphs do not fit the page.
bool FontBake_Render(const FontBakeOptions& options, FontBakeResult& result, std::string& error);
// The page as a PNG file's bytes (RGBA, 8 bits per channel).
std::vector<uint8_t> FontBake_EncodePng(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
