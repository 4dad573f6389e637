// The engine's random-number generator: WELL512a with a selectable tempering mask.
#include "engine/Support/Support_Random.h"

namespace {

// Any fixed start-up state will do: game start seeds the generator before game code runs.
uint32_t g_State[16] = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89,
    0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917,
};
uint32_t g_Index = 0;
uint32_t g_Seed = 0;
bool g_OldVersion = false;

} // namespace

void Random_Seed(uint32_t seed)
{
    g_Seed = seed;
    // The first step shifts arithmetically (the sign bit is copied in), the later ones logically.
    uint32_t x = static_cast<uint32_t>(static_cast<int32_t>(seed * 214013u + 2531011u) >> 16) & 0x7FFFFFFFu;
    for (uint32_t& word : g_State) {
        word = x;
        x = (x * 214013u + 2531011u) >> 16;
    }
    g_Index = 0;
}

uint32_t Random_GetSeed()
{
    return g_Seed;
}

void Random_SetOldVersion(bool flag)
{
    g_OldVersion = flag;
}

uint32_t Random_Next()
{
    const uint32_t mask = g_OldVersion ? 0xDA442D20u : 0xDA442D24u;
    uint32_t a = g_State[g_Index];
    uint32_t c = g_State[(g_Index + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    uint32_t d = g_State[(g_Index + 9) & 15];
    d ^= d >> 11;
    uint32_t e = b ^ d;
    g_State[g_Index] = e;
    uint32_t m = (e << 5) & mask;
    g_Index = (g_Index + 15) & 15;
    uint32_t f = g_State[g_Index];
    uint32_t r = f ^ (f << 2) ^ d ^ (d << 28) ^ ((a ^ c) << 18) ^ m;
    g_State[g_Index] = r;
    return r;
}

double Random_Real(double x)
{
    double unit = static_cast<double>(Random_Next()) * (1.0 / 4294967296.0);
    return x == 1.0 ? unit : unit * x;
}

uint32_t Random_Int(int64_t n)
{
    uint32_t draw = Random_Next();
    if (n == 0)
        return draw;
    // Magnitude in unsigned arithmetic: |INT64_MIN| has no signed form.
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    return static_cast<uint32_t>(draw % magnitude);
}
