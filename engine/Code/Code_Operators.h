// Value operators of compiled code: binary operators returning a new value, comparisons against
// native operands, string repetition and the operand type error. The in-place forms are members
// of DynValue (Code_Value.h).
#pragma once

#include "engine/Code/Code_Value.h"

#include <cmath>

// Growable text of the type error's operand texts.
struct TextBuilder {
    char* text = nullptr;   // memory-manager block, or null
    int32_t capacity = 0;
    int32_t length = 0;     // bytes used, without the terminator

    // Room for n more bytes and the terminator; returns where they go.
    char* Reserve(int32_t n);
    void Append(const char* bytes, int32_t n);
    void AppendValue(const DynValue& value);
    void Destroy();
};

// Arithmetic: a copy of the left operand, then the in-place operator with the right one. The forms
// below meet two reals inline; the Other forms take every pair.
DynValue DynValue_AddOther(const DynValue& left, const DynValue& right);
DynValue DynValue_AddRealOther(const DynValue& left, double right);
DynValue DynValue_SubOther(const DynValue& left, const DynValue& right);
DynValue DynValue_MulOther(const DynValue& left, const DynValue& right);
DynValue DynValue_DivOther(const DynValue& left, const DynValue& right);

inline DynValue DynValue_Add(const DynValue& left, const DynValue& right)
{
    if (left.Kind() == KIND_REAL && right.Kind() == KIND_REAL) {
        DynValue v = left;
        v.real += right.real;
        return v;
    }
    return DynValue_AddOther(left, right);
}
inline DynValue DynValue_AddReal(const DynValue& left, double right)
{
    if (left.Kind() == KIND_REAL) {
        DynValue v = left;
        v.real += right;
        return v;
    }
    return DynValue_AddRealOther(left, right);
}
inline DynValue DynValue_Sub(const DynValue& left, const DynValue& right)
{
    if (left.Kind() == KIND_REAL && right.Kind() == KIND_REAL) {
        DynValue v = left;
        v.real -= right.real;
        return v;
    }
    return DynValue_SubOther(left, right);
}
inline DynValue DynValue_SubReal(const DynValue& left, double right)
{
    return DynValue_Sub(left, DynValue_Real(right));
}
inline DynValue DynValue_Mul(const DynValue& left, const DynValue& right)
{
    if (left.Kind() == KIND_REAL && right.Kind() == KIND_REAL) {
        DynValue v = left;
        v.real *= right.real;
        return v;
    }
    return DynValue_MulOther(left, right);
}
inline DynValue DynValue_MulReal(const DynValue& left, double right)
{
    return DynValue_Mul(left, DynValue_Real(right));
}
inline DynValue DynValue_Div(const DynValue& left, const DynValue& right)
{
    if (left.Kind() == KIND_REAL && right.Kind() == KIND_REAL) {
        DynValue v = left;
        v.real /= right.real;
        return v;
    }
    return DynValue_DivOther(left, right);
}
inline DynValue DynValue_DivReal(const DynValue& left, double right)
{
    return DynValue_Div(left, DynValue_Real(right));
}
DynValue DynValue_AddInt(const DynValue& left, int32_t right);
DynValue DynValue_AddFloat(const DynValue& left, float right);
DynValue DynValue_IntAdd(int32_t left, const DynValue& right);
DynValue DynValue_RealAdd(double left, const DynValue& right);
DynValue DynValue_FloatAdd(float left, const DynValue& right);
DynValue DynValue_Int64Add(int64_t left, const DynValue& right);
DynValue DynValue_SubInt(const DynValue& left, int32_t right);
DynValue DynValue_SubFloat(const DynValue& left, float right);
DynValue DynValue_SubInt64(const DynValue& left, int64_t right);
DynValue DynValue_IntSub(int32_t left, const DynValue& right);
DynValue DynValue_RealSub(double left, const DynValue& right);
DynValue DynValue_MulInt(const DynValue& left, int32_t right);
DynValue DynValue_MulFloat(const DynValue& left, float right);
DynValue DynValue_IntMul(int32_t left, const DynValue& right);
DynValue DynValue_RealMul(double left, const DynValue& right);
DynValue DynValue_RealDiv(double left, const DynValue& right);
DynValue DynValue_Mod(const DynValue& left, const DynValue& right);
DynValue DynValue_ModInt(const DynValue& left, int32_t right);

// Unary minus, logical and bitwise not, the bitwise operators and integer division, by the
// interpreter's rules: reals and bools meet as reals, int32 with int32 stays int32, anything
// with an int64 becomes int64, texts are read as reals. Integer division by 0 gives 0.
DynValue DynValue_Negate(const DynValue& value);
bool DynValue_Not(const DynValue& value);
DynValue DynValue_BitNot(const DynValue& value);
DynValue DynValue_And(const DynValue& left, const DynValue& right);
DynValue DynValue_Or(const DynValue& left, const DynValue& right);
DynValue DynValue_Xor(const DynValue& left, const DynValue& right);
DynValue DynValue_Shl(const DynValue& left, const DynValue& right);
DynValue DynValue_Shr(const DynValue& left, const DynValue& right);
DynValue DynValue_IntDiv(const DynValue& left, const DynValue& right);

// Comparisons against a native operand under MathEpsilon. Equality never raises conversion
// errors; ordering does. A real against a real is decided inline, as DynValue_Compare decides it.
inline int32_t DynValue_RealOrder(double difference)
{
    if (difference != difference || std::fabs(difference) <= MathEpsilon)
        return 0;
    return difference < 0 ? -1 : 1;
}
inline bool DynValue_EqualReal(const DynValue& value, double x)
{
    if (value.Kind() == KIND_REAL)
        return DynValue_RealOrder(value.real - x) == 0;
    return DynValue_Compare(value, DynValue_Real(x), false, MathEpsilon) == 0;
}
inline int32_t DynValue_OrderAgainstReal(const DynValue& value, double x)
{
    if (value.Kind() == KIND_REAL)
        return DynValue_RealOrder(value.real - x);
    return DynValue_Compare(value, DynValue_Real(x), true, MathEpsilon);
}
inline bool DynValue_GreaterReal(const DynValue& value, double x) { return DynValue_OrderAgainstReal(value, x) > 0; }
inline bool DynValue_GreaterEqualReal(const DynValue& value, double x) { return DynValue_OrderAgainstReal(value, x) >= 0; }
inline bool DynValue_LessReal(const DynValue& value, double x) { return DynValue_OrderAgainstReal(value, x) < 0; }
inline bool DynValue_LessEqualReal(const DynValue& value, double x) { return DynValue_OrderAgainstReal(value, x) <= 0; }
bool DynValue_EqualInt(const DynValue& value, int32_t n);
bool DynValue_EqualInt64(const DynValue& value, int64_t n);
bool DynValue_IntEqual(int32_t n, const DynValue& value);
bool DynValue_GreaterInt(const DynValue& value, int32_t n);
bool DynValue_GreaterEqualInt(const DynValue& value, int32_t n);
bool DynValue_GreaterEqualInt64(const DynValue& value, int64_t n);
bool DynValue_LessInt(const DynValue& value, int32_t n);
bool DynValue_LessInt64(const DynValue& value, int64_t n);
bool DynValue_IntLess(int32_t n, const DynValue& value);
bool DynValue_LessEqualInt(const DynValue& value, int32_t n);
bool DynValue_LessEqualInt64(const DynValue& value, int64_t n);

// left becomes the right value's text repeated DynValue_ToInt32(left) times.
void Code_StringRepeat(DynValue& left, const DynValue& right);
// "invalid type for <op> lhs=<text> (type=<kind>), rhs=<text> (type=<kind>)"
void DynValue_TypeError(const char* op, const DynValue& left, const DynValue& right);
