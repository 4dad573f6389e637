// Value operators of compiled code: +, -, *, /, % in place and as new values, ++ and --, string
// concatenation and repetition, comparisons against native operands and the operand type error.
// Compiled code never traps: integer division by 0 gives 0, remainder by 0 keeps the dividend.
#include "engine/Code/Code_Operators.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_IntegerMath.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cmath>
#include <cstring>

namespace {

// The right side of the real path: taken directly when it is a real, else converted.
inline double RealOf(const DynValue& value)
{
    return value.Kind() == KIND_REAL ? value.real : DynValue_ToReal(value);
}

inline void BecomeReal(DynValue& value, double x)
{
    value.Destroy();
    value.real = x;
    value.kind = KIND_REAL;
}

inline void BecomeInt64(DynValue& value, int64_t x)
{
    value.i64 = x;
    value.kind = KIND_INT64;
}

inline const char* TextOf(const DynValue& value)
{
    return value.Kind() == KIND_STRING && value.str && value.str->text ? value.str->text : "";
}

// fmod with the zero check of compiled code; goes on with NaN when the error handler returns.
inline double ModReal(double left, double divisor)
{
    if (divisor == 0.0)
        Error_Fatal("unable to mod by 0");
    return std::fmod(left, divisor);
}

void ConcatInto(DynValue& left, const DynValue& right)
{
    const char* a = TextOf(left);
    const char* b = TextOf(right);
    size_t na = strlen(a), nb = strlen(b);
    char* joined = static_cast<char*>(MEM_ALLOC_UNCLEARED(na + nb + 1));
    memcpy(joined, a, na);
    memcpy(joined + na, b, nb + 1);
    SharedString* record = SharedString::Create(joined);
    MEM_FREE(joined);
    left.Destroy();  // after the copy: right may share left's record
    left.str = record;
}

} // namespace

// ---- in place

void DynValue::AddAssignOther(const DynValue& right)
{
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        real += RealOf(right);
        return;
    case KIND_STRING:
        if (right.Kind() == KIND_STRING)
            ConcatInto(*this, right);
        else
            Error_Fatal("unable to add a number to string");
        return;
    case KIND_INT32:
        if (right.Kind() == KIND_REAL)
            BecomeReal(*this, double(i32) + right.real);
        else
            i32 = Wrap_Add32(i32, DynValue_ToInt32(right));
        return;
    case KIND_INT64:
        if (right.Kind() == KIND_REAL)
            BecomeReal(*this, double(i64) + right.real);
        else
            i64 = Wrap_Add64(i64, DynValue_ToInt64(right));
        return;
    default:
        DynValue_TypeError("+=", *this, right);
        return;
    }
}

void DynValue::SubAssignOther(const DynValue& right)
{
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        real -= RealOf(right);
        return;
    case KIND_STRING: {
        double left = DynValue_ToReal(*this);
        BecomeReal(*this, left - RealOf(right));
        return;
    }
    case KIND_INT32:
        if (right.Kind() == KIND_REAL)
            BecomeReal(*this, double(i32) - right.real);
        else
            i32 = Wrap_Sub32(i32, DynValue_ToInt32(right));
        return;
    case KIND_INT64:
        if (right.Kind() == KIND_REAL)
            BecomeReal(*this, double(i64) - right.real);
        else
            i64 = Wrap_Sub64(i64, DynValue_ToInt64(right));
        return;
    default:
        DynValue_TypeError("-=", *this, right);
        return;
    }
}

void DynValue::MulAssignOther(const DynValue& right)
{
    const DynKind rk = right.Kind();
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        if (rk == KIND_STRING)
            Code_StringRepeat(*this, right);
        else
            real *= RealOf(right);
        return;
    case KIND_INT32:
        if (rk == KIND_STRING)
            Code_StringRepeat(*this, right);
        else if (rk == KIND_INT64)
            BecomeInt64(*this, Wrap_Mul64(i32, right.i64));
        else if (rk == KIND_INT32)
            i32 = Wrap_Mul32(i32, right.i32);
        else
            BecomeReal(*this, double(i32) * RealOf(right));
        return;
    case KIND_INT64:
        if (rk == KIND_STRING)
            Code_StringRepeat(*this, right);
        else if (rk == KIND_INT64 || rk == KIND_INT32)
            i64 = Wrap_Mul64(i64, rk == KIND_INT64 ? right.i64 : right.i32);
        else
            BecomeReal(*this, double(i64) * RealOf(right));
        return;
    default:  // a string on the left too
        DynValue_TypeError("*=", *this, right);
        return;
    }
}

void DynValue::DivAssignOther(const DynValue& right)
{
    const DynKind rk = right.Kind();
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        if (rk == KIND_PTR)
            DynValue_TypeError("/=", *this, right);
        else
            real /= RealOf(right);
        return;
    case KIND_STRING: {
        double left = DynValue_ToReal(*this);
        BecomeReal(*this, left / RealOf(right));
        return;
    }
    case KIND_INT32:
        if (rk == KIND_INT64)
            BecomeInt64(*this, Int_Div<int64_t>(i32, right.i64));
        else if (rk == KIND_INT32)
            i32 = Int_Div<int32_t>(i32, right.i32);
        else
            BecomeReal(*this, double(i32) / RealOf(right));
        return;
    case KIND_INT64:
        if (rk == KIND_PTR)
            DynValue_TypeError("/=", *this, right);
        else if (rk == KIND_INT64 || rk == KIND_INT32)
            i64 = Int_Div<int64_t>(i64, rk == KIND_INT64 ? right.i64 : right.i32);
        else
            BecomeReal(*this, double(i64) / RealOf(right));
        return;
    default:
        DynValue_TypeError("/=", *this, right);
        return;
    }
}

void DynValue::ModAssign(const DynValue& right)
{
    const DynKind rk = right.Kind();
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        if (rk == KIND_PTR)
            DynValue_TypeError("%=", *this, right);
        else
            real = ModReal(real, RealOf(right));
        return;
    case KIND_STRING: {
        double left = DynValue_ToReal(*this);
        BecomeReal(*this, ModReal(left, RealOf(right)));
        return;
    }
    case KIND_INT32:
        if (rk == KIND_PTR)
            DynValue_TypeError("%=", *this, right);
        else if (rk == KIND_INT64)
            BecomeInt64(*this, Int_Rem<int64_t>(i32, right.i64));
        else if (rk == KIND_INT32)
            i32 = Int_Rem<int32_t>(i32, right.i32);
        else
            BecomeReal(*this, ModReal(double(i32), RealOf(right)));
        return;
    case KIND_INT64:
        if (rk == KIND_PTR)
            DynValue_TypeError("%=", *this, right);
        else if (rk == KIND_INT64 || rk == KIND_INT32)
            i64 = Int_Rem<int64_t>(i64, rk == KIND_INT64 ? right.i64 : right.i32);
        else
            BecomeReal(*this, ModReal(double(i64), RealOf(right)));
        return;
    default:
        DynValue_TypeError("%=", *this, right);
        return;
    }
}

void DynValue::AddAssignInt(int32_t right)
{
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        real += double(right);
        return;
    case KIND_STRING:
        Error_Fatal("unable to add a number to string");
        return;
    case KIND_INT32:
        i32 = Wrap_Add32(i32, right);
        return;
    case KIND_INT64:
        i64 = Wrap_Add64(i64, right);
        return;
    default:
        DynValue_TypeError("+=", *this, DynValue_Real(right));
        return;
    }
}

void DynValue::AddAssignRealOther(double right)
{
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        real += right;
        return;
    case KIND_STRING:
        Error_Fatal("unable to add a number to string");
        return;
    case KIND_INT32:
        BecomeReal(*this, double(i32) + right);
        return;
    case KIND_INT64:
        BecomeReal(*this, double(i64) + right);
        return;
    default:
        DynValue_TypeError("+=", *this, DynValue_Real(right));
        return;
    }
}

void DynValue::AddAssignCString(const char* right)
{
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, right);
    switch (Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_STRING:
        AddAssign(text);
        break;
    default:
        DynValue_TypeError("+=", *this, text);
        break;
    }
    text.Destroy();
}

namespace {

void Step(DynValue& value, int32_t delta, const char* op)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        value.real += delta;
        return;
    case KIND_STRING: {
        double x = DynValue_ToReal(value);
        BecomeReal(value, x + delta);
        return;
    }
    case KIND_INT32:
        value.i32 = Wrap_Add32(value.i32, delta);
        return;
    case KIND_INT64:
        value.i64 = Wrap_Add64(value.i64, delta);
        return;
    default:
        DynValue_TypeError(op, value, value);
        return;
    }
}

} // namespace

void DynValue::Increment() { Step(*this, 1, "++"); }
void DynValue::Decrement() { Step(*this, -1, "--"); }

DynValue DynValue::PostIncrement()
{
    DynValue old = DynValue_Real(0);
    old.InitCopy(*this);
    Increment();
    return old;
}

// ---- new values

namespace {

template <typename Op>
inline DynValue Apply(const DynValue& left, Op op)
{
    DynValue result = DynValue_Real(0);
    result.InitCopy(left);
    op(result);
    return result;
}

} // namespace

DynValue DynValue_AddOther(const DynValue& l, const DynValue& r) { return Apply(l, [&](DynValue& v) { v.AddAssign(r); }); }
DynValue DynValue_AddInt(const DynValue& l, int32_t r) { return Apply(l, [&](DynValue& v) { v.AddAssignInt(r); }); }
DynValue DynValue_AddRealOther(const DynValue& l, double r) { return Apply(l, [&](DynValue& v) { v.AddAssignReal(r); }); }
DynValue DynValue_AddFloat(const DynValue& l, float r) { return DynValue_AddReal(l, double(r)); }
DynValue DynValue_IntAdd(int32_t l, const DynValue& r) { return DynValue_Add(DynValue_Real(l), r); }
DynValue DynValue_RealAdd(double l, const DynValue& r) { return DynValue_Add(DynValue_Real(l), r); }
DynValue DynValue_FloatAdd(float l, const DynValue& r) { return DynValue_Add(DynValue_Real(l), r); }
DynValue DynValue_Int64Add(int64_t l, const DynValue& r) { return DynValue_Add(DynValue_Int64(l), r); }

DynValue DynValue_SubOther(const DynValue& l, const DynValue& r) { return Apply(l, [&](DynValue& v) { v.SubAssign(r); }); }
DynValue DynValue_SubInt(const DynValue& l, int32_t r) { return DynValue_Sub(l, DynValue_Real(r)); }
DynValue DynValue_SubFloat(const DynValue& l, float r) { return DynValue_Sub(l, DynValue_Real(r)); }
DynValue DynValue_SubInt64(const DynValue& l, int64_t r) { return DynValue_Sub(l, DynValue_Int64(r)); }
DynValue DynValue_IntSub(int32_t l, const DynValue& r) { return DynValue_Sub(DynValue_Real(l), r); }
DynValue DynValue_RealSub(double l, const DynValue& r) { return DynValue_Sub(DynValue_Real(l), r); }

DynValue DynValue_MulOther(const DynValue& l, const DynValue& r) { return Apply(l, [&](DynValue& v) { v.MulAssign(r); }); }
DynValue DynValue_MulInt(const DynValue& l, int32_t r) { return DynValue_Mul(l, DynValue_Real(r)); }
DynValue DynValue_MulFloat(const DynValue& l, float r) { return DynValue_Mul(l, DynValue_Real(r)); }
DynValue DynValue_IntMul(int32_t l, const DynValue& r) { return DynValue_Mul(DynValue_Real(l), r); }
DynValue DynValue_RealMul(double l, const DynValue& r) { return DynValue_Mul(DynValue_Real(l), r); }

DynValue DynValue_DivOther(const DynValue& l, const DynValue& r) { return Apply(l, [&](DynValue& v) { v.DivAssign(r); }); }
DynValue DynValue_RealDiv(double l, const DynValue& r) { return DynValue_Div(DynValue_Real(l), r); }

DynValue DynValue_Mod(const DynValue& l, const DynValue& r) { return Apply(l, [&](DynValue& v) { v.ModAssign(r); }); }
DynValue DynValue_ModInt(const DynValue& l, int32_t r) { return DynValue_Mod(l, DynValue_Real(r)); }

// ---- comparisons against native operands

namespace {

inline int32_t Equality(const DynValue& a, const DynValue& b) { return DynValue_Compare(a, b, false, MathEpsilon); }
inline int32_t Ordering(const DynValue& a, const DynValue& b) { return DynValue_Compare(a, b, true, MathEpsilon); }

} // namespace

bool DynValue_EqualInt(const DynValue& v, int32_t n) { return Equality(v, DynValue_Real(n)) == 0; }
bool DynValue_EqualInt64(const DynValue& v, int64_t n) { return Equality(v, DynValue_Int64(n)) == 0; }
bool DynValue_IntEqual(int32_t n, const DynValue& v) { return Equality(DynValue_Real(n), v) == 0; }
bool DynValue_GreaterInt(const DynValue& v, int32_t n) { return Ordering(v, DynValue_Real(n)) > 0; }
bool DynValue_GreaterEqualInt(const DynValue& v, int32_t n) { return Ordering(v, DynValue_Real(n)) >= 0; }
bool DynValue_GreaterEqualInt64(const DynValue& v, int64_t n) { return Ordering(v, DynValue_Int64(n)) >= 0; }
bool DynValue_LessInt(const DynValue& v, int32_t n) { return Ordering(v, DynValue_Real(n)) < 0; }
bool DynValue_LessInt64(const DynValue& v, int64_t n) { return Ordering(v, DynValue_Int64(n)) < 0; }
bool DynValue_IntLess(int32_t n, const DynValue& v) { return Ordering(DynValue_Real(n), v) < 0; }
bool DynValue_LessEqualInt(const DynValue& v, int32_t n) { return Ordering(v, DynValue_Real(n)) <= 0; }
bool DynValue_LessEqualInt64(const DynValue& v, int64_t n) { return Ordering(v, DynValue_Int64(n)) <= 0; }

// ---- helpers

void Code_StringRepeat(DynValue& left, const DynValue& right)
{
    const char* text = TextOf(right);
    const size_t n = strlen(text);
    const int32_t count = DynValue_ToInt32(left);

    char* block = nullptr;
    size_t size = 0, used = 0;
    for (int32_t k = 0; n > 0 && k < count; ++k) {
        size_t needed = used + n;
        if (needed + 1 > size) {
            size_t grown = (size ? size : n + 1) * 3 / 2;
            size_t least = (needed + 1) * 3 / 2;
            size_t newSize = grown < least ? least : grown;
            MEM_GROW(block, newSize);
            size = newSize;
        }
        memcpy(block + used, text, n);
        used = needed;
    }
    if (block)
        block[used] = 0;
    SharedString* record = SharedString::Create(block ? block : "");
    MEM_FREE(block);
    left.Destroy();
    left.flags = 0;
    left.str = record;
    left.kind = KIND_STRING;
}

char* TextBuilder::Reserve(int32_t n)
{
    if (capacity - length - 1 < n) {
        int32_t newCapacity = (capacity ? capacity : n) * 3 / 2;
        if (newCapacity - length - 1 < n)
            newCapacity = (n + length) * 3 / 2;
        if (newCapacity - length - 1 < n)
            newCapacity = n + length + 1;  // an empty builder asked for nothing still needs its terminator
        char* grown = static_cast<char*>(MEM_ALLOC(size_t(newCapacity)));
        if (text)
            memcpy(grown, text, size_t(length) + 1);
        MEM_FREE(text);
        text = grown;
        capacity = newCapacity;
    }
    return text + length;
}

void TextBuilder::Append(const char* bytes, int32_t n)
{
    char* at = Reserve(n);
    memcpy(at, bytes, size_t(n));
    length += n;
    text[length] = 0;
}

void TextBuilder::AppendValue(const DynValue& value)
{
    if (value.Kind() == KIND_UNDEFINED) {
        Error_Fatal("unable to add undefined to a string");
        return;
    }
    int32_t scratchCapacity = 256;
    char* start = static_cast<char*>(MEM_ALLOC(size_t(scratchCapacity)));
    char* end = start;
    DynValue_ToText(&end, &start, &scratchCapacity, value);
    Append(start, int32_t(end - start));
    MEM_FREE(start);
}

void TextBuilder::Destroy()
{
    MEM_FREE(text);
    text = nullptr;
    capacity = length = 0;
}

void DynValue_TypeError(const char* op, const DynValue& left, const DynValue& right)
{
    TextBuilder lhs, rhs;
    lhs.Reserve(0);
    rhs.Reserve(0);
    lhs.text[0] = rhs.text[0] = 0;
    // Free the texts also when the fatal error unwinds (the test sink throws).
    struct Cleanup {
        TextBuilder& a;
        TextBuilder& b;
        ~Cleanup()
        {
            a.Destroy();
            b.Destroy();
        }
    } cleanup{lhs, rhs};
    lhs.AppendValue(left);
    rhs.AppendValue(right);
    Error_Fatal("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, lhs.text, int(left.Kind()), rhs.text,
                int(right.Kind()));
}
