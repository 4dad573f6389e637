// The script runtime's number grammar: white space, hexadecimal integers, signed infinities and
// the C library's decimal reading in the "C" locale; and the lookups of the Unicode tables.
#include "engine/Javascript/Javascript_NumberFromText.h"

#include "engine/Javascript/Javascript_Unicode.h"
#include "engine/Support/Support_UTF8.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

bool JS_IsWhiteSpace(uint32_t code)
{
    if (code <= 0x20)
        return code == 0x20 || (code >= 0x09 && code <= 0x0D);
    if (code < 0xA0)
        return false;
    if (code == 0xA0 || code == 0x2028)
        return true;
    // Binary search for the last range starting at or below code.
    int32_t low = 0, high = JS_SpaceRangeCount - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (JS_SpaceRanges[middle].first > code)
            high = middle - 1;
        else if (JS_SpaceRanges[middle].last < code)
            low = middle + 1;
        else
            return true;
    }
    return false;
}

namespace {

uint32_t MapCase(const JSCasePair* pairs, int32_t count, uint32_t code)
{
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (pairs[middle].code < code)
            low = middle + 1;
        else if (pairs[middle].code > code)
            high = middle - 1;
        else
            return pairs[middle].mapped;
    }
    return code;
}

} // namespace

uint32_t JS_ToLowerCase(uint32_t code)
{
    return MapCase(JS_LowerCasePairs, JS_LowerCasePairsCount, code);
}

uint32_t JS_ToUpperCase(uint32_t code)
{
    return MapCase(JS_UpperCasePairs, JS_UpperCasePairsCount, code);
}

double JS_NaN()
{
    double nan;
    const uint64_t bits = JS_NAN_BITS;
    std::memcpy(&nan, &bits, sizeof nan);
    return nan;
}

namespace {

// Past the white space at text.
const char* SkipWhiteSpace(const char* text)
{
    while (*text) {
        const char* next = text;
        if (!JS_IsWhiteSpace(UTF8_Decode(&next)))
            break;
        text = next;
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decimal text as the C library reads it, whatever locale the program runs in.
double ReadDecimal(const char* text, const char** end)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* stop = nullptr;
    const double value = c ? strtod_l(text, &stop, c) : strtod(text, &stop);
    *end = stop;
    return value;
}

} // namespace

DynValue JS_StringToNumber(const char* text, bool keepHexAsInt64)
{
    const char* p = SkipWhiteSpace(text ? text : "");
    if (*p == '\0')
        return DynValue_Real(0.0);

    const double infinity = std::numeric_limits<double>::infinity();
    DynValue result = DynValue_Real(JS_NaN());
    const char* end = p;  // where reading stopped; p itself when nothing was read
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        if (HexDigit(p[2]) < 0)
            return DynValue_Real(JS_NaN());
        uint64_t bits = 0;
        end = p + 2;
        for (int d; (d = HexDigit(*end)) >= 0; ++end)
            bits = bits * 16 + uint64_t(d);  // wraps modulo 2^64
        const int64_t value = int64_t(bits);
        if (!keepHexAsInt64 && value >= INT32_MIN && value <= INT32_MAX)
            result = DynValue_Real(double(value));
        else
            result = DynValue_Int64(value);
    } else if (p[0] == '+' && std::strncmp(p, "+Infinity", 9) == 0) {
        result = DynValue_Real(infinity);
        end = p + 9;
    } else if (p[0] == '-' && std::strncmp(p, "-Infinity", 9) == 0) {
        result = DynValue_Real(-infinity);
        end = p + 9;
    } else if (p[0] == 'I') {
        if (std::strncmp(p, "Infinity", 8) == 0) {
            result = DynValue_Real(infinity);
            end = p + 8;
        }
    } else if (p[0] == '+' || p[0] == '-' || p[0] == '.' || (p[0] >= '0' && p[0] <= '9')) {
        result = DynValue_Real(ReadDecimal(p, &end));
    }
    if (end == p || *SkipWhiteSpace(end) != '\0')
        return DynValue_Real(JS_NaN());
    return result;
}
