// Points, distances and directions: computed in single precision with the float angle constants
// and fused multiply-adds where the sums are formed; the two plain dot products in double.
// Directions are degrees counter-clockwise on a screen whose y axis points down.
#include "engine/Function/Function_Math.h"

#include <cmath>

namespace {

// Components closer than this to a whole number above it are cut to it (toward zero).
constexpr float kSnapFraction = 1e-4f;

float SnapComponent(float v)
{
    float whole;
    float fraction = std::modf(v, &whole);
    return std::fabs(fraction) < kSnapFraction ? whole : v;
}

} // namespace

// ---- typed entries

float Math_PointDirection(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f)
            return 270.0f;
        if (dy == 0.0f)
            return 0.0f;
        return 90.0f;  // dy below 0, or NaN
    }
    float a = std::atan2(dy, dx) * kMathRadToDegF;
    return a > 0.0f ? 360.0f - a : -a;
}

float Math_LengthdirX(float length, float direction)
{
    return SnapComponent(std::cos(direction * kMathDegToRadF) * length);
}

float Math_LengthdirY(float length, float direction)
{
    return SnapComponent(length * std::sin(direction * -kMathDegToRadF));
}

// ---- built-ins

BUILTIN(F_PointDistance)
{
    float x1 = QVGF(args, 0), y1 = QVGF(args, 1);
    float x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dx2 = dx * dx;
    Result_SetReal(result, double(std::sqrt(std::fma(dy, dy, dx2))));
}

BUILTIN(F_PointDistance3D)
{
    float x1 = QVGF(args, 0), y1 = QVGF(args, 1), z1 = QVGF(args, 2);
    float x2 = QVGF(args, 3), y2 = QVGF(args, 4), z2 = QVGF(args, 5);
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dz = z2 - z1;
    float dx2 = dx * dx;
    Result_SetReal(result, double(std::sqrt(std::fma(dz, dz, std::fma(dy, dy, dx2)))));
}

BUILTIN(F_PointDirection)
{
    float x1 = QVGF(args, 0);
    float y1 = QVGF(args, 1);
    float x2 = QVGF(args, 2);
    float y2 = QVGF(args, 3);
    Result_SetReal(result, double(Math_PointDirection(x1, y1, x2, y2)));
}

BUILTIN(F_LengthdirX)
{
    float length = QVGF(args, 0);
    float direction = QVGF(args, 1);
    Result_SetReal(result, double(Math_LengthdirX(length, direction)));
}

BUILTIN(F_LengthdirY)
{
    float length = QVGF(args, 0);
    float direction = QVGF(args, 1);
    Result_SetReal(result, double(Math_LengthdirY(length, direction)));
}

BUILTIN(F_AngleDifference)
{
    float a = QVGF(args, 0);
    float b = QVGF(args, 1);
    Result_SetReal(result, double(std::fmod(std::fmod(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f));
}

BUILTIN(F_DotProduct)
{
    double x1 = QVGR(args, 0), y1 = QVGR(args, 1);
    double x2 = QVGR(args, 2), y2 = QVGR(args, 3);
    double xx = x2 * x1;
    Result_SetReal(result, std::fma(y2, y1, xx));
}

BUILTIN(F_DotProduct3D)
{
    double x1 = QVGR(args, 0), y1 = QVGR(args, 1), z1 = QVGR(args, 2);
    double x2 = QVGR(args, 3), y2 = QVGR(args, 4), z2 = QVGR(args, 5);
    double xx = x2 * x1;
    Result_SetReal(result, std::fma(z2, z1, std::fma(y2, y1, xx)));
}

// Zero-length vectors divide by zero: NaN or infinity, no error.
BUILTIN(F_DotProductNormalised)
{
    float x1 = QVGF(args, 0), y1 = QVGF(args, 1);
    float x2 = QVGF(args, 2), y2 = QVGF(args, 3);
    float dot = std::fma(y1, y2, x1 * x2);
    float length2 = std::fma(y2, y2, x2 * x2);
    float length1 = std::fma(y1, y1, x1 * x1);
    Result_SetReal(result, double(dot / std::sqrt(length2 * length1)));
}

BUILTIN(F_DotProduct3DNormalised)
{
    float x1 = QVGF(args, 0), y1 = QVGF(args, 1), z1 = QVGF(args, 2);
    float x2 = QVGF(args, 3), y2 = QVGF(args, 4), z2 = QVGF(args, 5);
    float dot = std::fma(z1, z2, std::fma(y1, y2, x1 * x2));
    float length2 = std::fma(z2, z2, std::fma(y2, y2, x2 * x2));
    float length1 = std::fma(z1, z1, std::fma(y1, y1, x1 * x1));
    Result_SetReal(result, double(dot / std::sqrt(length2 * length1)));
}
