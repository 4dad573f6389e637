// Saturating real-to-integer conversion.
#include "tests/support/Test_Support.h"

#include "engine/Support/Support_Convert.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Convert, Int32SaturatesAndTruncates)
{
    struct Case { double x; int32_t expected; };
    const Case cases[] = {
        {kNaN, 0}, {-kNaN, 0}, {kInf, INT32_MAX}, {-kInf, INT32_MIN},
        {2147483647.0, INT32_MAX}, {2147483647.9, INT32_MAX}, {2147483648.0, INT32_MAX}, {1e300, INT32_MAX},
        {-2147483648.0, INT32_MIN}, {-2147483648.9, INT32_MIN}, {-2147483649.0, INT32_MIN}, {-1e300, INT32_MIN},
        {-2147483647.9, -2147483647}, {2.9, 2}, {-2.9, -2}, {-0.0, 0}, {0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real_ToInt32(c.x), c.expected) << c.x;
}

TEST(Convert, Int64SaturatesAndTruncates)
{
    // 2^63 is the first double above the range; the double just below it is in range.
    const double twoTo63 = 9223372036854775808.0;
    struct Case { double x; int64_t expected; };
    const Case cases[] = {
        {kNaN, 0}, {kInf, INT64_MAX}, {-kInf, INT64_MIN},
        {twoTo63, INT64_MAX}, {std::nextafter(twoTo63, 0.0), 9223372036854774784LL},
        {-twoTo63, INT64_MIN}, {std::nextafter(-twoTo63, -kInf), INT64_MIN},
        {std::nextafter(-twoTo63, 0.0), -9223372036854774784LL},
        {4294967296.5, 4294967296LL}, {-7.75, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real_ToInt64(c.x), c.expected) << c.x;
}

TEST(Convert, UInt32SaturatesAndNegativesGiveZero)
{
    struct Case { double x; uint32_t expected; };
    const Case cases[] = {
        {kNaN, 0u}, {kInf, UINT32_MAX}, {-kInf, 0u},
        {4294967295.0, UINT32_MAX}, {4294967295.5, UINT32_MAX}, {4294967296.0, UINT32_MAX},
        {-0.5, 0u}, {-1.0, 0u}, {-4294967296.0, 0u}, {2147483648.0, 2147483648u}, {7.9, 7u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real_ToUInt32(c.x), c.expected) << c.x;
}

TEST(Convert, OtherWidthsThroughTheTemplate)
{
    EXPECT_EQ(Real_ToInt<uint8_t>(255.9), 255);
    EXPECT_EQ(Real_ToInt<uint8_t>(256.0), 255);
    EXPECT_EQ(Real_ToInt<int16_t>(-40000.0), INT16_MIN);
    EXPECT_EQ(Real_ToInt<uint64_t>(18446744073709551616.0), UINT64_MAX);
    EXPECT_EQ(Real_ToInt<uint64_t>(-3.0), 0u);
    EXPECT_EQ(Real_ToInt<uint64_t>(kNaN), 0u);
    static_assert(Real_ToInt<int32_t>(1e10) == INT32_MAX, "usable in constant expressions");
}

} // namespace
