// The engine's built-in fonts, generated at build time (tools/fontbake): the default font's page and
// glyph records, and the debug font's page and cell rectangles.
#pragma once

#include "engine/Font/Font_Class.h"

#include <cstdint>

// The default font (data files of major version 2 on): a 256 x 128 PNG page, 96 glyphs for 32 to 127.
extern const uint8_t kBuiltinFontPng[];
extern const uint32_t kBuiltinFontPngLength;
extern const CFontGlyph kBuiltinFontGlyphs[];
extern const int32_t kBuiltinFontGlyphCount;
// The debug font (major version 1): a 256 x 128 PNG page and 105 rectangles (x, y, width, height
// bytes) for characters 32 to 136.
extern const uint8_t kDebugFontPng[];
extern const uint32_t kDebugFontPngLength;
extern const uint8_t kDebugFontRects[];
constexpr int32_t kDebugFontFirst = 32;
constexpr int32_t kDebugFontLast = 136;
