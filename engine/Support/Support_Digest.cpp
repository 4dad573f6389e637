// MD5 (RFC 1321), SHA-1 (FIPS 180-1) and the engine's CRC-32.
#include "engine/Support/Support_Digest.h"

#include <cstring>

// ---------------------------------------------------------------- MD5

namespace {

inline uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void MD5_Transform(uint32_t state[4], const uint8_t block[64])
{
    static const uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
    };
    static const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

    uint32_t x[16];
    for (int i = 0; i < 16; i++)
        x[i] = block[i * 4] | (block[i * 4 + 1] << 8) | (block[i * 4 + 2] << 16) | (uint32_t(block[i * 4 + 3]) << 24);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; i++) {
        int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:  f = (b & c) | (~b & d); k = i; break;
        case 1:  f = (b & d) | (c & ~d); k = (5 * i + 1) & 15; break;
        case 2:  f = b ^ c ^ d;          k = (3 * i + 5) & 15; break;
        default: f = c ^ (b | ~d);       k = (7 * i) & 15; break;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kSine[i] + x[k], kShift[round][i & 3]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD5_Init(MD5Context* context)
{
    std::memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5_Update(MD5Context* context, const void* bytes, size_t n)
{
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    size_t used = (context->count[0] >> 3) & 63;
    uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(n) * 8;
    context->count[0] = uint32_t(bits);
    context->count[1] = uint32_t(bits >> 32);

    while (n > 0) {
        size_t take = 64 - used < n ? 64 - used : n;
        std::memcpy(context->buffer + used, input, take);
        used += take;
        input += take;
        n -= take;
        if (used == 64) {
            MD5_Transform(context->state, context->buffer);
            used = 0;
        }
    }
}

void MD5_Final(MD5Context* context)
{
    uint8_t length[8];
    for (int i = 0; i < 4; i++) {
        length[i] = uint8_t(context->count[0] >> (8 * i));
        length[i + 4] = uint8_t(context->count[1] >> (8 * i));
    }
    // Pad to 56 bytes mod 64: a one bit, zeros, then the bit length.
    static const uint8_t kPadding[64] = {0x80};
    size_t used = (context->count[0] >> 3) & 63;
    size_t padding = used < 56 ? 56 - used : 120 - used;
    MD5_Update(context, kPadding, padding);
    MD5_Update(context, length, 8);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            context->digest[i * 4 + j] = uint8_t(context->state[i] >> (8 * j));
}

// ---------------------------------------------------------------- SHA-1

namespace {

void SHA1_ProcessBlock(SHA1Context* context)
{
    static const uint32_t kRound[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t w[80];
    for (int t = 0; t < 16; t++)
        w[t] = uint32_t(context->block[t * 4]) << 24 | context->block[t * 4 + 1] << 16 | context->block[t * 4 + 2] << 8 | context->block[t * 4 + 3];
    for (int t = 16; t < 80; t++)
        w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = context->hash[0], b = context->hash[1], c = context->hash[2], d = context->hash[3], e = context->hash[4];
    for (int t = 0; t < 80; t++) {
        uint32_t f;
        if (t < 20)
            f = (b & c) | (~b & d);
        else if (t < 40 || t >= 60)
            f = b ^ c ^ d;
        else
            f = (b & c) | (b & d) | (c & d);
        uint32_t temp = Rotl(a, 5) + f + e + w[t] + kRound[t / 20];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    context->hash[0] += a;
    context->hash[1] += b;
    context->hash[2] += c;
    context->hash[3] += d;
    context->hash[4] += e;
    context->blockIndex = 0;
}

void SHA1_PadMessage(SHA1Context* context)
{
    // The one bit and zeros; when the length does not fit in this block, a further block follows.
    context->block[context->blockIndex++] = 0x80;
    if (context->blockIndex > 56) {
        while (context->blockIndex < 64)
            context->block[context->blockIndex++] = 0;
        SHA1_ProcessBlock(context);
    }
    while (context->blockIndex < 56)
        context->block[context->blockIndex++] = 0;
    for (int i = 0; i < 4; i++) {
        context->block[56 + i] = uint8_t(context->lengthHigh >> (24 - 8 * i));
        context->block[60 + i] = uint8_t(context->lengthLow >> (24 - 8 * i));
    }
    SHA1_ProcessBlock(context);
}

} // namespace

void SHA1_Init(SHA1Context* context)
{
    std::memset(context, 0, sizeof *context);
    context->hash[0] = 0x67452301;
    context->hash[1] = 0xEFCDAB89;
    context->hash[2] = 0x98BADCFE;
    context->hash[3] = 0x10325476;
    context->hash[4] = 0xC3D2E1F0;
}

void SHA1_Input(SHA1Context* context, const void* bytes, size_t n)
{
    if (n == 0)
        return;
    if (context->computed || context->corrupted) {
        context->corrupted = true;
        return;
    }
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    while (n-- > 0 && !context->corrupted) {
        context->block[context->blockIndex++] = *input++;
        context->lengthLow += 8;
        if (context->lengthLow == 0) {
            context->lengthHigh++;
            if (context->lengthHigh == 0)
                context->corrupted = true;  // more than 2^64 - 1 bits
        }
        if (context->blockIndex == 64)
            SHA1_ProcessBlock(context);
    }
}

bool SHA1_Result(SHA1Context* context)
{
    if (context->corrupted)
        return false;
    if (!context->computed) {
        SHA1_PadMessage(context);
        context->computed = true;
    }
    return true;
}

void SHA1_Digest(const SHA1Context* context, uint8_t out[20])
{
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 4; j++)
            out[i * 4 + j] = uint8_t(context->hash[i] >> (24 - 8 * j));
}

// ---------------------------------------------------------------- CRC-32

namespace {
uint32_t g_CrcTable[256];
bool g_CrcReady = false;
} // namespace

void CRC32_InitTable()
{
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t value = n;
        for (int k = 0; k < 8; k++)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        g_CrcTable[n] = value;
    }
    g_CrcReady = true;
}

// No final inversion: stored data and map hashing use this complemented form.
uint32_t CRC32_Compute(const void* bytes, int64_t n)
{
    // An empty table would give silently wrong hashes; fill it if game preparation has not yet.
    if (!g_CrcReady)
        CRC32_InitTable();
    uint32_t value = 0xFFFFFFFFu;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (int64_t i = 0; i < n; i++)
        value = g_CrcTable[(value ^ p[i]) & 0xFF] ^ (value >> 8);
    return value;
}

uint32_t CRC32_ComputeString(const char* text)
{
    if (text == nullptr)
        return 0xFFFFFFFFu;
    return CRC32_Compute(text, static_cast<int64_t>(std::strlen(text)));
}

void Digest_ToHex(const uint8_t* bytes, size_t n, char* out)
{
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < n; i++) {
        out[i * 2] = kHex[bytes[i] >> 4];
        out[i * 2 + 1] = kHex[bytes[i] & 15];
    }
    out[n * 2] = '\0';
}
