// Base64 encoding and decoding.
#include "engine/Support/Support_Base64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Characters that decode: up to the first "=", invalid character or the end.
size_t ValidRun(const char* text)
{
    size_t n = 0;
    while (text[n] && SextetOf(text[n]) >= 0)
        ++n;
    return n;
}

} // namespace

void Base64_Encode(const void* bytes, size_t n, char* out)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8;
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
    *out = '\0';
}

size_t Base64_Decode(const char* text, size_t size, void* output, bool terminate)
{
    uint8_t* out = static_cast<uint8_t*>(output);
    if (!text || !out || size == 0)
        return 0;
    size_t run = ValidRun(text);
    size_t written = 0;
    size_t i = 0;
    for (; i + 4 <= run; i += 4) {
        uint32_t v = uint32_t(SextetOf(text[i])) << 18 | uint32_t(SextetOf(text[i + 1])) << 12 |
                     uint32_t(SextetOf(text[i + 2])) << 6 | uint32_t(SextetOf(text[i + 3]));
        for (int k = 0; k < 3 && written < size; ++k)
            out[written++] = uint8_t(v >> (16 - 8 * k));
    }
    size_t rest = run - i;
    if (rest >= 2) {
        uint32_t v = uint32_t(SextetOf(text[i])) << 18 | uint32_t(SextetOf(text[i + 1])) << 12;
        if (rest == 3)
            v |= uint32_t(SextetOf(text[i + 2])) << 6;
        size_t room = terminate ? size - 1 : size;
        for (size_t k = 0; k + 1 < rest && written < room; ++k)
            out[written++] = uint8_t(v >> (16 - 8 * k));
    }
    if (terminate && size - written >= 2)
        out[written] = 0;
    return written;
}

size_t Base64_DecodedLength(const char* text)
{
    if (!text || !*text)
        return 0;
    size_t length = std::strlen(text);
    size_t last = ((length - 1) / 4) * 4;
    size_t after = 0;
    for (size_t k = last + 1; k < length && SextetOf(text[k]) >= 0; ++k)
        ++after;
    return 3 * last / 4 + after;
}
