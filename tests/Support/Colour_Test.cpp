// Colour conversions, blending, packing and the data-structure precision.
#include "tests/support/Test_Support.h"

#include "engine/Support/Support_Colour.h"

#include <cmath>
#include <limits>

namespace {

TEST(Colour, FromHSV)
{
    struct Case { double h, s, v; uint32_t colour; };
    const Case cases[] = {
        {0, 255, 255, 0x0000FF},      // red
        {85, 255, 255, 0x00FF00},     // green: sector 2 begins at 85
        {170, 255, 255, 0xFF0000},    // blue
        {255, 255, 255, 0x0000FF},    // a full turn is red again
        {42.5, 255, 255, 0x00FFFF},
        {127.5, 255, 255, 0xFFFF00},
        {30, 200, 150, 0x207396},
        {200, 100, 50, 0x321E2C},
        {10, 0, 128, 0x808080},       // no saturation: grey of the value
        {10, 255, 0, 0x000000},
        {300, 255, 255, 0xF000FF},    // beyond the range: the last sector's form
        {std::numeric_limits<double>::quiet_NaN(), 255, 255, 0x0000FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colour_FromHSV(c.h, c.s, c.v), c.colour) << c.h << "," << c.s << "," << c.v;
}

TEST(Colour, ToHSV)
{
    struct Case { uint32_t colour; float h, s, v; };
    const Case cases[] = {
        {0xFFFFFF, 0, 0, 255},
        {0x000000, 0, 0, 0},
        {0x0000FF, 0, 255, 255},
        {0x00FF00, 85, 255, 255},
        {0xFF0000, 170, 255, 255},
        {0xFF00FF, 212.5f, 255, 255},   // negative hue wraps by 360 degrees
        {0x000080, 0, 255, 128},
    };
    for (const Case& c : cases) {
        ColourHSV hsv = Colour_ToHSV(c.colour);
        EXPECT_FLOAT_EQ(hsv.hue, c.h) << std::hex << c.colour;
        EXPECT_FLOAT_EQ(hsv.saturation, c.s) << std::hex << c.colour;
        EXPECT_FLOAT_EQ(hsv.value, c.v) << std::hex << c.colour;
    }
    // Round trip over the fully saturated hues.
    for (int h = 0; h < 255; h += 5) {
        ColourHSV hsv = Colour_ToHSV(Colour_FromHSV(h, 255, 255));
        EXPECT_NEAR(hsv.hue, h, 1.0) << h;
    }
}

TEST(Colour, ClampHSV)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ColourHSV hsv = Colour_ClampHSV(nan, -5, 300);
    EXPECT_EQ(hsv.hue, 0.0f);
    EXPECT_EQ(hsv.saturation, 0.0f);
    EXPECT_EQ(hsv.value, 255.0f);
    hsv = Colour_ClampHSV(12.5, 1e300, -1e300);
    EXPECT_EQ(hsv.hue, 12.5f);
    EXPECT_EQ(hsv.saturation, 255.0f);
    EXPECT_EQ(hsv.value, 0.0f);
}

TEST(Colour, Merge)
{
    struct Case { uint32_t a, b; double amount; uint32_t colour; };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0.5, 0x808080},   // 127.5 rounds to 128
        {0x000000, 0x010101, 0.5, 0x000000},   // 0.5 rounds to 0 (ties to even)
        {0x010101, 0x020202, 0.5, 0x020202},   // 1.5 rounds to 2
        {0x123456, 0xABCDEF, 0.0, 0x123456},
        {0x123456, 0xABCDEF, 1.0, 0xABCDEF},
        {0x0000FF, 0xFF0000, 0.25, 0x4000BF},
        {0x000000, 0x0000FF, 2.0, 0x0000FE},   // 510 kept to its low 8 bits
        {0x0000FF, 0x000000, 2.0, 0x000001},   // -255 kept to its low 8 bits
        {0x123456, 0xABCDEF, std::numeric_limits<double>::quiet_NaN(), 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colour_Merge(c.a, c.b, c.amount), c.colour) << std::hex << c.a << " " << c.b << " " << c.amount;
}

TEST(Colour, PackingIsTheReverseOfTheEngineOrder)
{
    EXPECT_EQ(Colour_PackReversed(0x12, 0x34, 0x56), 0x123456u);
    const uint8_t bytes[] = {0xFF, 0x00, 0x80};
    EXPECT_EQ(Colour_FromBytes(bytes), 0xFF0080u);
}

TEST(Colour, DsPrecisionStoresTheMagnitude)
{
    EXPECT_EQ(DsPrecision, 1e-08);
    DS_SetPrecision(-0.25);
    EXPECT_EQ(DsPrecision, 0.25);
    DS_SetPrecision(1e-08);
}

} // namespace
