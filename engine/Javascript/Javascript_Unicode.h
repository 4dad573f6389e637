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

// Simple case mappings: code point -> mapped code point, ascending (generated:
// Javascript_CaseTable.cpp).
struct JSCasePair {
    uint32_t code;
    uint32_t mapped;
};
extern const JSCasePair JS_LowerCasePairs[];
extern const int32_t JS_LowerCasePairsCount;
extern const JSCasePair JS_UpperCasePairs[];
extern const int32_t JS_UpperCasePairsCount;

// The simple lowercase and uppercase of a code point (itself when it has none).
uint32_t JS_ToLowerCase(uint32_t code);
uint32_t JS_ToUpperCase(uint32_t code);
