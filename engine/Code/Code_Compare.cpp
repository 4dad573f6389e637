// Three-way comparison of two values with a tolerance: how numbers of different kinds meet, how
// text meets numbers, and how close two reals must be to count as equal.
#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Text.h"

#include <cmath>
#include <cstring>

double MathEpsilon = 1e-05;

namespace {

template <typename T>
inline int32_t SignOf(T x, T y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The difference rule of reals: NaN (also infinity minus itself) is equal, else the tolerance decides.
template <typename T>
inline int32_t WithinEpsilon(T d, double epsilon)
{
    if (d != d)
        return 0;
    if (std::fabs(double(d)) <= epsilon)
        return 0;
    return d < 0 ? -1 : 1;
}

// Real against the number a text holds: exact, and a NaN difference from a NaN operand orders first.
inline int32_t RealAgainstText(double d, bool bothInfinite)
{
    if (bothInfinite)
        return 0;
    if (d == 0.0)
        return 0;
    return (d < 0.0 || d != d) ? -1 : 1;
}

inline const char* TextOf(const DynValue& value)
{
    return value.str ? value.str->text : nullptr;
}

// A missing text parses as an empty one (which fails).
inline const char* ParsableText(const DynValue& value)
{
    const char* text = TextOf(value);
    return text ? text : "";
}

int32_t CompareRealText(double real, const DynValue& text, bool raise, bool realFirst)
{
    bool failed = false;
    double number = String_ToReal(ParsableText(text), raise, &failed);
    if (failed)
        return 1;
    double d = realFirst ? real - number : number - real;
    bool bothInfinite = std::isinf(real) && std::isinf(number) && d != d;
    return RealAgainstText(d, bothInfinite);
}

int32_t CompareStrings(const DynValue& a, const DynValue& b)
{
    const char* x = TextOf(a);
    const char* y = TextOf(b);
    if (x && y) {
        int r = strcmp(x, y);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    // A missing text equals a missing or empty one and cannot be ordered against anything else.
    const char* other = x ? x : y;
    return (!other || !*other) ? 0 : 1;
}

} // namespace

int32_t DynValue_Compare(const DynValue& a, const DynValue& b, bool raise, double epsilon)
{
    const DynKind ka = a.Kind();
    const DynKind kb = b.Kind();
    const bool aReal = ka == KIND_REAL || ka == KIND_BOOL;
    const bool bReal = kb == KIND_REAL || kb == KIND_BOOL;

    if (aReal && bReal)
        return WithinEpsilon(a.real - b.real, epsilon);

    switch (ka) {
    case KIND_REAL:
    case KIND_BOOL:
        switch (kb) {
        case KIND_INT32:
            if (ka == KIND_REAL)  // single precision on purpose: large integers meet nearby reals
                return WithinEpsilon(float(a.real) - float(b.i32), epsilon);
            return SignOf<int64_t>(Real_ToInt32(a.real), b.i32);
        case KIND_INT64:
            return SignOf<int64_t>(Real_ToInt64(a.real), b.i64);
        case KIND_STRING:
            if (ka == KIND_REAL)
                return CompareRealText(a.real, b, raise, true);
            {
                bool failed = false;
                bool flag = String_ToBool(ParsableText(b), raise, &failed);
                if (failed)
                    return 1;
                return SignOf<int64_t>(Real_ToInt32(a.real), flag ? 1 : 0);
            }
        default:
            break;
        }
        break;
    case KIND_INT32:
        switch (kb) {
        case KIND_REAL:
            return WithinEpsilon(float(a.i32) - float(b.real), epsilon);
        case KIND_BOOL:
            return SignOf<int64_t>(a.i32, Real_ToInt32(b.real));
        case KIND_INT32:
            return SignOf<int64_t>(a.i32, b.i32);
        case KIND_INT64:
            return SignOf<int64_t>(a.i32, b.i64);
        case KIND_STRING: {
            bool failed = false;
            int32_t number = int32_t(String_ToInt64(ParsableText(b), raise, &failed));
            if (failed)
                return 1;
            return SignOf<int64_t>(a.i32, number);
        }
        default:
            break;
        }
        break;
    case KIND_INT64:
        switch (kb) {
        case KIND_REAL:
        case KIND_BOOL:
            return SignOf<int64_t>(a.i64, Real_ToInt64(b.real));
        case KIND_INT32:
            return SignOf<int64_t>(a.i64, b.i32);
        case KIND_INT64:
            return SignOf<int64_t>(a.i64, b.i64);
        case KIND_STRING: {
            bool failed = false;
            int64_t number = String_ToInt64(ParsableText(b), raise, &failed);
            if (failed)
                return 1;
            return SignOf<int64_t>(a.i64, number);
        }
        default:
            break;
        }
        break;
    case KIND_STRING:
        switch (kb) {
        case KIND_REAL:
            return CompareRealText(b.real, a, raise, false);
        case KIND_BOOL: {
            bool failed = false;
            bool flag = String_ToBool(ParsableText(a), raise, &failed);
            if (failed)
                return 1;
            return SignOf<int64_t>(flag ? 1 : 0, Real_ToInt32(b.real));
        }
        case KIND_INT32: {
            bool failed = false;
            int32_t number = int32_t(String_ToInt64(ParsableText(a), raise, &failed));
            if (failed)
                return 1;
            return SignOf<int64_t>(number, b.i32);
        }
        case KIND_INT64: {
            bool failed = false;
            int64_t number = String_ToInt64(ParsableText(a), raise, &failed);
            if (failed)
                return 1;
            return SignOf<int64_t>(number, b.i64);
        }
        case KIND_STRING:
            return CompareStrings(a, b);
        default:
            break;
        }
        break;
    case KIND_ARRAY:
        if (kb == KIND_ARRAY)
            return (a.arr && a.arr == b.arr) ? 0 : 1;
        break;
    case KIND_PTR:
        if (kb == KIND_PTR)
            return SignOf<uintptr_t>(uintptr_t(a.ptr), uintptr_t(b.ptr));
        break;
    case KIND_UNDEFINED:
        if (kb == KIND_UNDEFINED)
            return 0;
        break;
    default:
        break;
    }
    return ka == KIND_REAL ? -1 : 1;
}
