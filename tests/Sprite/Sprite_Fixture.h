// What the sprite tests share: a fresh sprite table, sprites made from pixel patterns, and PNG strips.
#pragma once

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"
#include "tools/fontbake/FontBake.h"

#include <string>
#include <vector>

constexpr uint32_t kSolid = 0xFF0000FFu;   // opaque red
constexpr uint32_t kClear = 0x00000000u;

// A sprite of own frames from rows of '#' (solid) and '.' (transparent), one pattern per frame;
// precise, transparent, origin as given.
inline CSprite* PatternSprite(const std::vector<std::vector<std::string>>& frames, int32_t xorig = 0, int32_t yorig = 0)
{
    const int32_t h = int32_t(frames[0].size()), w = int32_t(frames[0][0].size());
    const int32_t n = int32_t(frames.size());
    std::vector<uint32_t> pixels(size_t(w) * n * h);
    for (int32_t f = 0; f < n; f++)
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                pixels[size_t(y) * w * n + size_t(f) * w + x] = frames[size_t(f)][size_t(y)][size_t(x)] == '#' ? kSolid : kClear;
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), w * n, h, n, true, true, false, xorig,
                           yorig, true);
    return sprite;
}

// A PNG of width x height whose column x has red = x (opaque).
inline std::string ColumnPng(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            pixels[size_t(y) * width + x] = 0xFF000000u | uint32_t(x & 0xFF);
    const std::vector<uint8_t> png = FontBake_EncodePng(width, height, pixels);
    return std::string(png.begin(), png.end());
}

inline uint32_t PixelAt(const CBitmap32* bitmap, int32_t x, int32_t y)
{
    return bitmap->GetPixelBlock().second[size_t(y) * bitmap->GetWidth() + x];
}

class SpriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        Test_ClearErrors();
        console.clear();
        Console_SetCaptureHook([](const char* text) { console += text; });
        Sprite_Init();
    }
    void TearDown() override
    {
        Sprite_FreeNames();
        Texture_FreeAll();
        Console_SetCaptureHook(nullptr);
        Test_ClearErrors();
    }
    static bool ConsoleHas(const std::string& text) { return console.find(text) != std::string::npos; }
    // Everything written to the debug console since the test began.
    static inline std::string console;
};
