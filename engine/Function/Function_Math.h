// The number built-ins and their typed entries: type tests, conversions and arrays, random
// numbers, arithmetic and trigonometry, points and directions; with the math registrar and the
// registrar of the built-ins of other platforms.
#pragma once

#include "engine/Function/Function_Common.h"

#include <bit>

// The angle constants, to the bit: the single-precision built-ins use the floats, degtorad and
// radtodeg the doubles (pi rounded to single precision, over 180, and its inverse).
constexpr float kMathDegToRadF = 0.017453294f;
constexpr float kMathRadToDegF = 57.295776f;
constexpr double kMathDegToRad = 0.017453293005625408;
constexpr double kMathRadToDeg = 57.29577791868204;
static_assert(std::bit_cast<uint32_t>(kMathDegToRadF) == 0x3C8EFA36u);
static_assert(std::bit_cast<uint32_t>(kMathRadToDegF) == 0x42652EE0u);
static_assert(std::bit_cast<uint64_t>(kMathDegToRad) == 0x3F91DF46AAAAAAABull);
static_assert(std::bit_cast<uint64_t>(kMathRadToDeg) == 0x404CA5DC0D03CF25ull);

void Builtins_RegisterMath();
void Builtins_RegisterWin8();

// ---- typed entries that compiled game code calls directly; each gives what its built-in gives

// array_set without the argument-count check.
void Array_Set(DynValue& array, int32_t index, const DynValue& value);

double Math_Random(double x);
double Math_RandomRange(double a, double b);
int64_t Math_IRandom(int64_t n);
int64_t Math_IRandomRange(int64_t a, int64_t b);
void Math_Choose(DynValue* result, int32_t count, DynValue** args);

double Math_Abs(double x);
double Math_Sign(double x);
double Math_Cos(double radians);  // double precision, unlike the cos built-in
void Math_Min(DynValue* result, int32_t count, DynValue** args);
void Math_Max(DynValue* result, int32_t count, DynValue** args);
double Math_DegToRad(double degrees);

float Math_PointDirection(float x1, float y1, float x2, float y2);
float Math_LengthdirX(float length, float direction);
float Math_LengthdirY(float length, float direction);

// ---- type tests, conversions and arrays

BUILTIN(F_IsBool);
BUILTIN(F_IsReal);
BUILTIN(F_IsString);
BUILTIN(F_IsArray);
BUILTIN(F_IsUndefined);
BUILTIN(F_IsInt32);
BUILTIN(F_IsInt64);
BUILTIN(F_IsPtr);
BUILTIN(F_IsVec3);
BUILTIN(F_IsVec4);
BUILTIN(F_IsMatrix);
BUILTIN(F_IsNan);
BUILTIN(F_IsInfinity);
BUILTIN(F_TypeOf);
BUILTIN(F_Real);
BUILTIN(F_Bool);
BUILTIN(F_Int64);
BUILTIN(F_Ptr);
BUILTIN(F_ArrayLength1D);
BUILTIN(F_ArrayLength2D);
BUILTIN(F_ArrayHeight2D);
BUILTIN(F_ArrayGet);
BUILTIN(F_ArraySet);
BUILTIN(F_ArraySetPre);
BUILTIN(F_ArraySetPost);
BUILTIN(F_ArrayGet2D);
BUILTIN(F_ArraySet2D);
BUILTIN(F_ArraySet2DPre);
BUILTIN(F_ArraySet2DPost);
BUILTIN(F_ArrayEquals);
BUILTIN(F_ArrayCreate);
BUILTIN(F_ArrayCopy);

// ---- random numbers

BUILTIN(F_Random);
BUILTIN(F_RandomRange);
BUILTIN(F_IRandom);
BUILTIN(F_IRandomRange);
BUILTIN(F_RandomUseOldVersion);
BUILTIN(F_RandomSetSeed);
BUILTIN(F_RandomGetSeed);
BUILTIN(F_Randomize);
BUILTIN(F_Choose);

// ---- arithmetic, rounding, comparison epsilon and trigonometry

BUILTIN(F_Abs);
BUILTIN(F_Round);
BUILTIN(F_Floor);
BUILTIN(F_Ceil);
BUILTIN(F_Sign);
BUILTIN(F_Frac);
BUILTIN(F_Sqrt);
BUILTIN(F_Sqr);
BUILTIN(F_Exp);
BUILTIN(F_Ln);
BUILTIN(F_Log2);
BUILTIN(F_Log10);
BUILTIN(F_Sin);
BUILTIN(F_Cos);
BUILTIN(F_Tan);
BUILTIN(F_ArcSin);
BUILTIN(F_ArcCos);
BUILTIN(F_ArcTan);
BUILTIN(F_ArcTan2);
BUILTIN(F_DSin);
BUILTIN(F_DCos);
BUILTIN(F_DTan);
BUILTIN(F_DArcSin);
BUILTIN(F_DArcCos);
BUILTIN(F_DArcTan);
BUILTIN(F_DArcTan2);
BUILTIN(F_DegToRad);
BUILTIN(F_RadToDeg);
BUILTIN(F_Power);
BUILTIN(F_LogN);
BUILTIN(F_Min);
BUILTIN(F_Max);
BUILTIN(F_Mean);
BUILTIN(F_Median);
BUILTIN(F_Clamp);
BUILTIN(F_Lerp);
BUILTIN(F_MathSetEpsilon);
BUILTIN(F_MathGetEpsilon);

// ---- points, distances and directions

BUILTIN(F_PointDistance);
BUILTIN(F_PointDistance3D);
BUILTIN(F_PointDirection);
BUILTIN(F_LengthdirX);
BUILTIN(F_LengthdirY);
BUILTIN(F_AngleDifference);
BUILTIN(F_DotProduct);
BUILTIN(F_DotProduct3D);
BUILTIN(F_DotProductNormalised);
BUILTIN(F_DotProduct3DNormalised);
