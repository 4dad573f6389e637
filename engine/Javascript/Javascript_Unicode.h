// The Unicode properties the script runtime needs: which code points count as white space
// around numbers and in trimming.
#pragma once

#include <cstdint>

struct JSCodeRange {
    uint32_t first;
    uint32_t last;
};

// Ranges from U+00A1 up of the general categories Zs, Zl, Zp, Cc, Cf, Cs, Co and Mc, ascending
// (generated: Javascript_UnicodeTable.cpp).
extern const JSCodeRange JS_SpaceRanges[];
extern const int32_t JS_SpaceRangeCount;

// U+0009 to U+000D, U+0020, U+00A0, U+2028, and every code point of the ranges above.
bool JS_IsWhiteSpace(uint32_t code);
