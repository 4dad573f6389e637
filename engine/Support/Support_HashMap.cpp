// The text hash of CHashMap: MurmurHash3, 32-bit x86 variant, seed 0.
#include "engine/Support/Support_HashMap.h"

namespace {

inline uint32_t RotateLeft(uint32_t x, int r)
{
    return (x << r) | (x >> (32 - r));
}

} // namespace

uint32_t HashMap_HashText(const char* text)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t length = std::strlen(text);
    const uint32_t c1 = 0xCC9E2D51u;
    const uint32_t c2 = 0x1B873593u;
    uint32_t h = 0;

    size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        // Blocks are read little-endian whatever the alignment of the text.
        const uint8_t* p = bytes + i * 4;
        uint32_t k = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        k *= c1;
        k = RotateLeft(k, 15);
        k *= c2;
        h ^= k;
        h = RotateLeft(h, 13);
        h = h * 5 + 0xE6546B64u;
    }

    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = RotateLeft(k, 15);
        k *= c2;
        h ^= k;
    }

    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}
