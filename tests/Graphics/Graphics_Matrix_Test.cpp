// Matrix builders and operations.
#include "engine/Graphics/Graphics_Matrix.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void Transform(const float* m, const float in[4], float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c] + in[3] * m[12 + c];
}

void ExpectPoint(const float* m, std::initializer_list<float> in, std::initializer_list<float> expected)
{
    float out[4];
    Transform(m, in.begin(), out);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], expected.begin()[i], 1e-6f) << "component " << i;
}

bool IsIdentity(const float* m)
{
    float identity[16];
    Matrix_BuildIdentity(identity);
    return std::memcmp(m, identity, sizeof identity) == 0;
}

TEST(Matrix, DegenerateProjectionsAreIdentity)
{
    float m[16];
    Matrix_BuildPerspective(m, 0, 480, 1, 100);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildOrtho(m, 640, 480, 5, 5);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildPerspectiveFov(m, 0.0f, 1.5f, 1, 100);
    EXPECT_TRUE(IsIdentity(m));
}

TEST(Matrix, ProjectionsMapTheirVolume)
{
    float m[16];
    Matrix_BuildOrtho(m, 2, 2, 0, 1);
    ExpectPoint(m, {1, 1, 1, 1}, {1, 1, 1, 1});
    ExpectPoint(m, {-1, -1, 0, 1}, {-1, -1, 0, 1});

    // Near plane to depth 0 and far plane to depth w.
    Matrix_BuildPerspective(m, 2, 2, 1, 10);
    ExpectPoint(m, {1, 1, 1, 1}, {1, 1, 0, 1});
    ExpectPoint(m, {0, 0, 10, 1}, {0, 0, 10, 10});
    float fov[16];
    Matrix_BuildPerspectiveFov(fov, 3.14159265f / 2, 1, 1, 10);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(fov[i], m[i], 1e-6f) << i;
}

TEST(Matrix, RotationsAndLookAt)
{
    float m[16];
    Matrix_BuildRotationZ(m, 90);
    ExpectPoint(m, {1, 0, 0, 1}, {0, -1, 0, 1});
    Matrix_BuildRotationX(m, 90);
    ExpectPoint(m, {0, 1, 0, 1}, {0, 0, -1, 1});
    Matrix_BuildRotationY(m, 90);
    ExpectPoint(m, {0, 0, 1, 1}, {-1, 0, 0, 1});

    // About an axis: the caller's axis comes back normalised. The axis form turns the other way
    // round from the single-axis builders, so +30 about z is the z rotation by -30.
    float axis[3] = {0, 0, 5};
    float z[16];
    Matrix_BuildRotationAxis(m, axis, 30);
    Matrix_BuildRotationZ(z, -30);
    EXPECT_EQ(axis[2], 1.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], z[i], 1e-6f) << i;

    Matrix_BuildLookAt(m, 0, 0, -10, 0, 0, 0, 0, 1, 0);
    float expected[16];
    Matrix_BuildIdentity(expected);
    expected[14] = 10;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
}

TEST(Matrix, MultiplyAndInvert)
{
    float a[16], b[16], product[16];
    Matrix_BuildRotationZ(a, 30);
    a[12] = 5; a[13] = -3; a[14] = 2;
    std::memcpy(b, a, sizeof a);
    ASSERT_EQ(Matrix_Invert(b), 1);
    Matrix_Multiply(product, a, b);
    float identity[16];
    Matrix_BuildIdentity(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity[i], 1e-6f) << i;

    // Translation applies after the rotation: a x b applies a first.
    float rotate[16], translate[16];
    Matrix_BuildRotationZ(rotate, 90);
    Matrix_BuildIdentity(translate);
    translate[12] = 10;
    Matrix_Multiply(product, rotate, translate);
    ExpectPoint(product, {1, 0, 0, 1}, {10, -1, 0, 1});

    float singular[16];
    Matrix_BuildIdentity(singular);
    singular[4] = singular[5] = singular[6] = singular[7] = 0;   // a zero row
    float copy[16];
    std::memcpy(copy, singular, sizeof copy);
    EXPECT_EQ(Matrix_Invert(singular), 0);
    EXPECT_EQ(std::memcmp(copy, singular, sizeof copy), 0);
}

} // namespace
