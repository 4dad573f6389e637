// Points, distances and directions: single-precision results to the bit, the component snap,
// and the typed entries giving the built-ins' bits.
#include "tests/Function/Builtin_Harness.h"

#include <cmath>

using PointTest = BuiltinTest;

TEST_F(PointTest, DirectionsFromTheOrigin)
{
    struct Case {
        double x2, y2, expected;
    } cases[] = {
        {1, 0, 0}, {0, 1, 270}, {0, -1, 90}, {-1, 0, 180}, {1, -1, 45}, {1, 1, 315}, {0, 0, 0}, {0, NAN, 90},
    };
    for (const Case& c : cases) {
        double d = Real("point_direction", {0.0, 0.0, c.x2, c.y2});
        EXPECT_EQ(d, c.expected) << c.x2 << "," << c.y2;
        EXPECT_TRUE(SameBits(d, double(Math_PointDirection(0, 0, float(c.x2), float(c.y2)))));
    }
}

TEST_F(PointTest, ComponentsSnapJustAboveWholeNumbers)
{
    struct Case {
        const char* name;
        double length, direction, expected;
    } cases[] = {
        {"lengthdir_x", 10, 90, 0},
        {"lengthdir_y", 10, 90, -10},
        {"lengthdir_y", 1, 0, 0},
        {"lengthdir_x", 2.00005, 0, 2},
        {"lengthdir_x", 1.99995, 0, double(1.99995f)},
        {"lengthdir_x", -3, 180, 3},
    };
    for (const Case& c : cases) {
        double v = Real(c.name, {c.length, c.direction});
        // The snap keeps the integer part's sign, as modff gives it: a zero may be -0.
        EXPECT_TRUE(c.expected == 0 ? v == 0 : SameBits(v, c.expected)) << c.name << " " << c.length << " " << c.direction << " gave " << v;
    }
    for (float length : {10.0f, 2.00005f, -7.25f, 0.5f}) {
        for (float direction : {0.0f, 33.3f, 90.0f, 181.0f, -45.0f}) {
            EXPECT_TRUE(SameBits(Real("lengthdir_x", {double(length), double(direction)}),
                                 double(Math_LengthdirX(length, direction))));
            EXPECT_TRUE(SameBits(Real("lengthdir_y", {double(length), double(direction)}),
                                 double(Math_LengthdirY(length, direction))));
        }
    }
}

TEST_F(PointTest, DistancesCarrySinglePrecision)
{
    EXPECT_EQ(Real("point_distance", {0.0, 0.0, 3.0, 4.0}), 5.0);
    EXPECT_TRUE(SameBits(Real("point_distance", {0.0, 0.0, 0.1, 0.0}), 0.10000000149011612));
    // dy * dy is added to the rounded dx * dx with one fused multiply-add.
    float dx = 1.1f - 0.3f, dy = 2.7f - 0.9f;
    EXPECT_TRUE(SameBits(Real("point_distance", {0.3, 0.9, 1.1, 2.7}), double(std::sqrt(std::fma(dy, dy, dx * dx)))));
    EXPECT_EQ(Real("point_distance_3d", {0.0, 0.0, 0.0, 2.0, 3.0, 6.0}), 7.0);
}

TEST_F(PointTest, AngleDifferenceAndDotProducts)
{
    EXPECT_EQ(Real("angle_difference", {10.0, 350.0}), 20.0);
    EXPECT_EQ(Real("angle_difference", {350.0, 10.0}), -20.0);
    EXPECT_EQ(Real("angle_difference", {180.0, 0.0}), -180.0);
    EXPECT_EQ(Real("dot_product", {1.0, 2.0, 3.0, 4.0}), 11.0);
    EXPECT_TRUE(SameBits(Real("dot_product", {0.1, 0.2, 0.3, 0.4}), std::fma(0.4, 0.2, 0.3 * 0.1)));
    EXPECT_EQ(Real("dot_product_3d", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}), 32.0);
    EXPECT_EQ(Real("dot_product_normalised", {1.0, 0.0, 0.0, 1.0}), 0.0);
    EXPECT_EQ(Real("dot_product_normalized", {2.0, 0.0, 3.0, 0.0}), 1.0);
    EXPECT_EQ(Real("dot_product_3d_normalised", {0.0, 0.0, 2.0, 0.0, 0.0, -5.0}), -1.0);
    EXPECT_TRUE(std::isnan(Real("dot_product_normalised", {0.0, 0.0, 1.0, 1.0})));
}
