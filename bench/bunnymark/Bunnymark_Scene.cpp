// The scene's game code, written on the game facade: the sprites' start and step, the room that
// creates them, and the clock that times the frames.
#include "bench/bunnymark/Bunnymark.h"
#include "game/api/Game_Api.h"

#include <chrono>
#include <cstring>

BunnymarkRun g_Bunnymark;

namespace {

// A xorshift generator whose seed is hashed first: the same start values as the peer's scene.
uint64_t g_RandomState = 1;

uint64_t Hash64(uint64_t key)
{
    key = (~key) + (key << 21);
    key = key ^ (key >> 24);
    key = (key + (key << 3)) + (key << 8);
    key = key ^ (key >> 14);
    key = (key + (key << 2)) + (key << 4);
    key = key ^ (key >> 28);
    key = key + (key << 31);
    return key;
}

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

void Bunnymark_Seed(uint64_t seed)
{
    do {
        seed = Hash64(seed);
    } while (seed == 0);
    g_RandomState = seed;
}

double Bunnymark_Random()
{
    g_RandomState ^= g_RandomState >> 12;
    g_RandomState ^= g_RandomState << 25;
    g_RandomState ^= g_RandomState >> 27;
    const uint64_t r = g_RandomState * 2685821657736338717ULL;
    // The top 52 bits as the mantissa of a number in [1, 2).
    const uint64_t bits = (uint64_t(0x3FF) << 52) | (r >> 12);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d - 1.0;
}

namespace game {
namespace {

QXS_VAR(x);
QXS_VAR(y);
QXS_VAR(vx);
QXS_VAR(vy);
QXS_BUILTIN(instance_create_depth);

constexpr int32_t kBunnyObject = 0;

} // namespace

QXS_ROOM(rm_bunnymark)
{
    for (int32_t i = 0; i < g_Bunnymark.count; ++i)
        instance_create_depth(0, 0, 0, kBunnyObject);
}

QXS_EVENT(Bunny, Create, 0)
{
    QXS_LINE(); self[x] = Bunnymark_Random() * kBunnyMaxX;
    QXS_LINE(); self[y] = Bunnymark_Random() * kBunnyMaxY;
    QXS_LINE(); self[vx] = Bunnymark_Random() * 10 - 5;
    QXS_LINE(); self[vy] = Bunnymark_Random() * 10 - 5;
}

QXS_EVENT(Bunny, Step, 0)
{
    QXS_LINE(); self[x] += self[vx];
    QXS_LINE(); self[y] += self[vy];
    QXS_LINE(); self[vy] += 0.75;
    QXS_LINE(); if (self[x] > kBunnyMaxX) {
        QXS_LINE(); self[vx] = -self[vx];
        QXS_LINE(); self[x] = kBunnyMaxX;
    } else if (self[x] < 0) {
        QXS_LINE(); self[vx] = -self[vx];
        QXS_LINE(); self[x] = 0;
    }
    QXS_LINE(); if (self[y] > kBunnyMaxY) {
        QXS_LINE(); self[vy] = -self[vy] * 0.85;
        QXS_LINE(); self[y] = kBunnyMaxY;
    } else if (self[y] < 0) {
        QXS_LINE(); self[vy] = 0;
        QXS_LINE(); self[y] = 0;
    }
}

// The timed span runs from the step after the warm-up to the step after the last timed frame.
QXS_EVENT(Clock, Step, 0)
{
    ++g_Bunnymark.steps;
    if (g_Bunnymark.steps == kBunnyWarmUpFrames + 1)
        g_Bunnymark.startSeconds = Seconds();
    else if (g_Bunnymark.steps == kBunnyWarmUpFrames + 1 + g_Bunnymark.frames)
        g_Bunnymark.endSeconds = Seconds();
}

} // namespace game
