// Numbers as text: the layout table, buffer limits and a seeded round trip through the reader.
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_NumberToText.h"
#include "tests/support/Test_Support.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Text(double x, int digits = 0, size_t size = 256)
{
    char buffer[1024];
    std::memset(buffer, 'x', sizeof buffer);
    char* end = JS_NumberToText(buffer, &x, digits, size);
    if (!end)
        return "<null>";
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(size_t(end - buffer), std::strlen(buffer));
    return buffer;
}

TEST(NumberToText, Layout)
{
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789, "123456789"},
        {123.0, "123"},
        {100, "100"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {1.25e22, "12500000000000000000000"},
        {1e22, "1e+22"},
        {1.2345e25, "1.2345e+25"},
        {1e-7, "1e-7"},
        {5e-7, "5e-7"},
        {1.5e-6, "0.0000015"},
        {1e-6, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {std::ldexp(1.0, -1074), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {-2.5, "-2.5"},
        {-1e-7, "-1e-7"},
        {12.5, "12.5"},
        {9007199254740993.0, "9007199254740992"},
        {0.000123, "0.000123"},
        {1e20, "100000000000000000000"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {0.0, "0"},
        {-0.0, "-0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.x), c.text) << c.text;
}

TEST(NumberToText, FixedDigitsAndBufferLimits)
{
    EXPECT_EQ(Text(1.0 / 3, 5), "0.33333");
    EXPECT_EQ(Text(2.5, 10), "2.5");          // trailing zeros dropped
    EXPECT_EQ(Text(0.1, 25), "0.1000000000000000055511151");
    EXPECT_EQ(Text(123456, 2), "120000");
    EXPECT_EQ(Text(9.96, 2), "10");
    EXPECT_EQ(Text(1.5, -3), "1.5");          // negative counts as 0

    // A buffer below digits + 10 bytes, and one below k + 6 for k digits, give null.
    EXPECT_EQ(Text(1.5, 0, 9), "<null>");
    EXPECT_EQ(Text(1.5, 5, 14), "<null>");
    EXPECT_EQ(Text(1.0 / 3, 0, 16 + 5), "<null>");
    EXPECT_EQ(Text(1.0 / 3, 0, 16 + 6), "0.3333333333333333");
    EXPECT_EQ(Text(std::nan(""), 0, 10), "NaN");
    // Plain forms whose zeros do not fit give null rather than a cut text.
    EXPECT_EQ(Text(1.5e21, 0, 12), "<null>");
    EXPECT_EQ(Text(-1.7976931348623157e308, 0, 23), "<null>");
    EXPECT_EQ(Text(-1.7976931348623157e308, 0, 25), "-1.7976931348623157e+308");
}

// Every finite double's text reads back as the same double, and no shorter digit string would.
TEST(NumberToText, RoundTripOfRandomDoubles)
{
    std::mt19937_64 random(0x5EED1234u);
    std::uniform_int_distribution<int> scale(-330, 310);
    for (int i = 0; i < 20000; ++i) {
        double x;
        if (i % 2) {
            uint64_t bits = random();
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x))
                continue;
        } else {
            x = std::ldexp(double(random() >> 11), -53) * std::pow(10.0, scale(random));
            if (!std::isfinite(x) || x == 0)
                continue;
        }
        char text[256];
        ASSERT_NE(JS_NumberToText(text, &x, 0, sizeof text), nullptr);
        const DynValue back = JS_StringToNumber(text, false);
        ASSERT_EQ(back.Kind(), KIND_REAL) << text;
        ASSERT_EQ(std::memcmp(&back.real, &x, sizeof x), 0) << text;
        // Shortest: the same number with one significant digit fewer does not read back.
        std::string mantissa;
        for (const char* p = text; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                mantissa += *p;
        mantissa.erase(0, mantissa.find_first_not_of('0'));
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        const size_t significant = mantissa.size();
        if (significant > 1) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", int(significant) - 2, x);
            ASSERT_NE(std::strtod(shorter, nullptr), x) << text << " vs " << shorter;
        }
    }
}

} // namespace
