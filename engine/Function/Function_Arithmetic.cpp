// Arithmetic, rounding, the comparison epsilon and trigonometry. The trigonometric built-ins work
// in single precision and snap tiny results to 0; the rest work in double precision.
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Math.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cmath>

namespace {

// Results closer to 0 than this come out as 0: sin(pi) is 0, not -8.7e-8.
constexpr float kSnap = 1e-5f;

void SetSnapped(DynValue* result, float x)
{
    Result_SetReal(result, double(std::fabs(x) < kSnap ? 0.0f : x));
}

// The inverse sine and cosine take -1 to 1 only (NaN fails too).
bool InUnitRange(float x, const char* message)
{
    if (x >= -1.0f && x <= 1.0f)
        return true;
    Error_ShowRuntime(message, false);
    return false;
}

// min and max over values reached through at(i). min replaces the best on !(best <= x), so a
// NaN argument wins and the next one replaces it; max replaces on x > best, so NaN never wins.
template <typename At, typename Read>
void Extreme(DynValue* result, int32_t count, At at, Read read, bool minimum)
{
    if (count <= 0) {
        Result_SetReal(result, 0.0);
        return;
    }
    result->Destroy();
    result->InitCopy(at(0));
    double best = read(0);
    for (int32_t n = 1; n < count; ++n) {
        double x = read(n);
        if (minimum ? !(best <= x) : x > best) {
            result->Destroy();
            result->InitCopy(at(n));
            best = x;
        }
    }
}

// The median's order: 0 when the difference is 0, 1 when positive, else -1 (NaN too).
int32_t CompareDifference(double a, double b)
{
    double d = a - b;
    return d == 0.0 ? 0 : (d > 0.0 ? 1 : -1);
}

// Merge sort: stays inside the array whatever the comparison answers for NaN.
void SortValues(double* values, double* scratch, int32_t count)
{
    if (count < 2)
        return;
    int32_t half = count / 2;
    SortValues(values, scratch, half);
    SortValues(values + half, scratch, count - half);
    int32_t i = 0, j = half, k = 0;
    while (i < half && j < count)
        scratch[k++] = CompareDifference(values[j], values[i]) < 0 ? values[j++] : values[i++];
    while (i < half)
        scratch[k++] = values[i++];
    while (j < count)
        scratch[k++] = values[j++];
    for (k = 0; k < count; ++k)
        values[k] = scratch[k];
}

} // namespace

// ---- typed entries

double Math_Abs(double x)
{
    return std::fabs(x);
}

double Math_Sign(double x)
{
    if (x > 0.0)
        return 1.0;
    if (x < 0.0 || x != x)
        return -1.0;
    return x;  // keeps the sign of a zero
}

double Math_Cos(double radians)
{
    double c = std::cos(radians);
    return std::fabs(c) < double(kSnap) ? 0.0 : c;
}

void Math_Min(DynValue* result, int32_t count, DynValue** args)
{
    Extreme(
        result, count, [&](int32_t n) -> const DynValue& { return *args[n]; },
        [&](int32_t n) { return QVGR(args[n], 0); }, true);
}

void Math_Max(DynValue* result, int32_t count, DynValue** args)
{
    Extreme(
        result, count, [&](int32_t n) -> const DynValue& { return *args[n]; },
        [&](int32_t n) { return QVGR(args[n], 0); }, false);
}

double Math_DegToRad(double degrees)
{
    return degrees * kMathDegToRad;
}

// ---- rounding and sign

BUILTIN(F_Abs) { Result_SetReal(result, Math_Abs(QVGR(args, 0))); }
BUILTIN(F_Floor) { Result_SetReal(result, std::floor(QVGR(args, 0))); }
BUILTIN(F_Ceil) { Result_SetReal(result, std::ceil(QVGR(args, 0))); }
BUILTIN(F_Sign) { Result_SetReal(result, Math_Sign(QVGR(args, 0))); }

BUILTIN(F_Round)
{
    double x = QVGR(args, 0);
    // Ties to even through a 64-bit integer; NaN, the infinities and values past 2^63 (whole
    // numbers already) come back as they are rather than as the C library's unspecified integer.
    if (std::fabs(x) < 9223372036854775808.0)
        x = double(std::llrint(x));
    Result_SetReal(result, x);
}

BUILTIN(F_Frac)
{
    double whole;
    Result_SetReal(result, std::modf(QVGR(args, 0), &whole));
}

// ---- powers and logarithms

BUILTIN(F_Sqrt)
{
    double x = QVGR(args, 0);
    if (!(x >= 0.0)) {
        Error_ShowRuntime("Cannot apply sqrt to negative number.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, std::sqrt(x));
}

BUILTIN(F_Sqr)
{
    double x = QVGR(args, 0);
    Result_SetReal(result, x * x);
}

BUILTIN(F_Exp) { Result_SetReal(result, std::exp(QVGR(args, 0))); }
BUILTIN(F_Ln) { Result_SetReal(result, std::log(QVGR(args, 0))); }
BUILTIN(F_Log2) { Result_SetReal(result, std::log(QVGR(args, 0)) * 1.4426950408889634); }
BUILTIN(F_Log10) { Result_SetReal(result, std::log10(QVGR(args, 0))); }

BUILTIN(F_LogN)
{
    double base = QVGR(args, 0);
    double x = QVGR(args, 1);
    Result_SetReal(result, std::log(x) / std::log(base));
}

BUILTIN(F_Power)
{
    double x = QVGR(args, 0);
    double exponent = QVGR(args, 1);
    Result_SetReal(result, std::pow(x, exponent));
}

// ---- trigonometry in radians, single precision

BUILTIN(F_Sin) { SetSnapped(result, std::sin(QVGF(args, 0))); }
BUILTIN(F_Cos) { SetSnapped(result, std::cos(QVGF(args, 0))); }
BUILTIN(F_Tan) { SetSnapped(result, std::tan(QVGF(args, 0))); }
BUILTIN(F_ArcTan) { SetSnapped(result, std::atan(QVGF(args, 0))); }

BUILTIN(F_ArcSin)
{
    float x = QVGF(args, 0);
    if (InUnitRange(x, "Error in function arcsin()."))
        SetSnapped(result, std::asin(x));
    else
        Result_SetReal(result, 0.0);
}

BUILTIN(F_ArcCos)
{
    float x = QVGF(args, 0);
    if (InUnitRange(x, "Error in function arccos()."))
        SetSnapped(result, std::acos(x));
    else
        Result_SetReal(result, 0.0);
}

BUILTIN(F_ArcTan2)
{
    float y = QVGF(args, 0);
    float x = QVGF(args, 1);
    SetSnapped(result, std::atan2(y, x));
}

// ---- trigonometry in degrees, single precision

BUILTIN(F_DSin) { SetSnapped(result, std::sin(QVGF(args, 0) * kMathDegToRadF)); }
BUILTIN(F_DCos) { SetSnapped(result, std::cos(QVGF(args, 0) * kMathDegToRadF)); }
BUILTIN(F_DTan) { SetSnapped(result, std::tan(QVGF(args, 0) * kMathDegToRadF)); }
BUILTIN(F_DArcTan) { SetSnapped(result, std::atan(QVGF(args, 0)) * kMathRadToDegF); }

BUILTIN(F_DArcSin)
{
    float x = QVGF(args, 0);
    if (InUnitRange(x, "Error in function arcsin()."))
        SetSnapped(result, std::asin(x) * kMathRadToDegF);
    else
        Result_SetReal(result, 0.0);
}

BUILTIN(F_DArcCos)
{
    float x = QVGF(args, 0);
    if (InUnitRange(x, "Error in function arccos()."))
        SetSnapped(result, std::acos(x) * kMathRadToDegF);
    else
        Result_SetReal(result, 0.0);
}

BUILTIN(F_DArcTan2)
{
    float y = QVGF(args, 0);
    float x = QVGF(args, 1);
    SetSnapped(result, std::atan2(y, x) * kMathRadToDegF);
}

BUILTIN(F_DegToRad) { Result_SetReal(result, Math_DegToRad(QVGR(args, 0))); }
BUILTIN(F_RadToDeg) { Result_SetReal(result, QVGR(args, 0) * kMathRadToDeg); }

// ---- choosing and averaging

BUILTIN(F_Min)
{
    Extreme(
        result, argc, [&](int32_t n) -> const DynValue& { return args[n]; },
        [&](int32_t n) { return QVGR(args, n); }, true);
}

BUILTIN(F_Max)
{
    Extreme(
        result, argc, [&](int32_t n) -> const DynValue& { return args[n]; },
        [&](int32_t n) { return QVGR(args, n); }, false);
}

BUILTIN(F_Mean)
{
    double sum = 0.0;
    for (int32_t n = 0; n < argc; ++n)
        sum += QVGR(args, n);
    Result_SetReal(result, argc > 0 ? sum / double(argc) : 0.0);
}

BUILTIN(F_Median)
{
    if (argc <= 0) {
        Result_SetReal(result, 0.0);
        return;
    }
    double* values = static_cast<double*>(MEM_ALLOC(2 * size_t(argc) * sizeof(double)));
    for (int32_t n = 0; n < argc; ++n)
        values[n] = QVGR(args, n);
    SortValues(values, values + argc, argc);
    double middle = values[argc / 2];  // the upper of the two middle values for an even count
    MEM_FREE(values);
    Result_SetReal(result, middle);
}

BUILTIN(F_Clamp)
{
    double x = QVGR(args, 0);
    double low = QVGR(args, 1);
    double high = QVGR(args, 2);
    Result_SetReal(result, std::fmin(std::fmax(x, low), high));
}

BUILTIN(F_Lerp)
{
    double a = QVGR(args, 0);
    double b = QVGR(args, 1);
    double t = QVGR(args, 2);
    Result_SetReal(result, std::fma(b - a, t, a));
}

// ---- comparison epsilon

BUILTIN(F_MathSetEpsilon)
{
    double epsilon = QVGR(args, 0);
    if (epsilon >= 0.0 && epsilon < 1.0)
        MathEpsilon = epsilon == 0.0 ? 1e-11 : epsilon;
    Result_SetReal(result, 0.0);
}

BUILTIN(F_MathGetEpsilon)
{
    Result_SetReal(result, MathEpsilon);
}
