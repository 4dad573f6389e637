// The frame quantiser: its untrained palette, training on small and all-white frames, and the
// search that always finds an entry.
#include "engine/Function/Function_NeuQuant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct Colour {
    int red, green, blue;
    bool operator==(const Colour&) const = default;
};

std::vector<Colour> PaletteOf(const std::vector<uint32_t>& pixels)
{
    CNeuQuant q(pixels.data(), int32_t(pixels.size()));
    q.Learn();
    q.Fix();
    q.BuildIndex();
    std::vector<Colour> palette;
    for (int i = 0; i < CNeuQuant::kEntries; ++i)
        palette.push_back({q.Red(i), q.Green(i), q.Blue(i)});
    return palette;
}

uint32_t Rgb(int red, int green, int blue)
{
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

TEST(NeuQuantTest, FewerThanThirtyPixelsLeaveTheNetworkUntrained)
{
    const std::vector<uint32_t> pixels(29, Rgb(200, 10, 10));
    const std::vector<Colour> palette = PaletteOf(pixels);
    // Sorted by green: the two blacks, the grey ramp (which stops at 254), then white.
    std::vector<Colour> expected = {{0, 0, 0}, {0, 0, 0}};
    for (int i = 3; i < 256; ++i) {
        const int v = int(255.0 * (i - 3) / 253 + 0.5);
        expected.push_back({v, v, v});
    }
    expected.push_back({255, 255, 255});
    EXPECT_EQ(palette, expected);
}

TEST(NeuQuantTest, AnAllWhiteFrameMovesNoLearntEntry)
{
    const std::vector<uint32_t> pixels(3000, Rgb(255, 255, 255));
    CNeuQuant q(pixels.data(), int32_t(pixels.size()));
    q.Learn();
    q.Fix();
    q.BuildIndex();
    const int32_t entry = q.Search(255, 255, 255);
    EXPECT_EQ(Colour({q.Red(entry), q.Green(entry), q.Blue(entry)}), Colour({255, 255, 255}));
    // Entry 2 took the first sample's colour; the ramp kept every value.
    std::multiset<int> greens;
    for (int i = 0; i < 256; ++i)
        greens.insert(q.Green(i));
    EXPECT_EQ(greens.count(255), 2u);   // white and the background
    EXPECT_EQ(greens.count(254), 1u);   // the ramp's top
    EXPECT_EQ(greens.count(0), 2u);     // black and the ramp's bottom
}

TEST(NeuQuantTest, SmallFramesTrainTowardTheirColours)
{
    // 100 x 20 pixels: fewer than a hundred samples per cycle, so alpha and radius stay constant.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 2000; ++i)
        pixels.push_back(i % 2 ? Rgb(200, 30, 40) : Rgb(20, 180, 90));
    CNeuQuant q(pixels.data(), int32_t(pixels.size()));
    q.Learn();
    q.Fix();
    q.BuildIndex();
    for (const auto& [red, green, blue] : {Colour{200, 30, 40}, Colour{20, 180, 90}}) {
        const int32_t e = q.Search(blue, green, red);
        EXPECT_LE(std::abs(q.Red(e) - red) + std::abs(q.Green(e) - green) + std::abs(q.Blue(e) - blue), 6)
            << red << "," << green << "," << blue;
    }
}

TEST(NeuQuantTest, SearchAlwaysFindsAnEntry)
{
    std::vector<uint32_t> pixels;
    uint32_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels.push_back(seed >> 8);
    }
    CNeuQuant q(pixels.data(), int32_t(pixels.size()));
    q.Learn();
    q.Fix();
    q.BuildIndex();
    for (int red = 0; red < 256; red += 15)
        for (int green = 0; green < 256; green += 15)
            for (int blue = 0; blue < 256; blue += 15) {
                const int32_t e = q.Search(blue, green, red);
                ASSERT_GE(e, 0);
                ASSERT_LT(e, 256);
            }
}

} // namespace
