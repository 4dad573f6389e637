// Typed argument getters and the temporary text area behind QVGS.
#include "engine/Code/Code_Arguments.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

const char* CurrentName()
{
    return Code_CurrentBuiltinName ? Code_CurrentBuiltinName->name : "";
}

void RaiseType(int32_t n, const DynValue& value, const char* expecting)
{
    Error_Fatal("%s argument %d incorrect type (%s) %s", CurrentName(), n + 1, DynValue_KindName(value), expecting);
}

inline const char* TextOf(const DynValue& value)
{
    return value.str && value.str->text ? value.str->text : "";
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A string argument as a number: only a text that starts with a digit is one, read by the script
// runtime's number grammar (hexadecimal texts kept as 64-bit integers in integer mode). In integer
// mode a plain run of decimal digits that fits is read exactly, not through a double.
bool StringNumber(const DynValue& value, bool integerMode, DynValue* number)
{
    const char* text = TextOf(value);
    if (!IsDigit(text[0]))
        return false;
    *number = JS_StringToNumber(text, integerMode);
    if (integerMode && number->Kind() == KIND_REAL && !std::isnan(number->real)) {
        const char* end = text;
        while (IsDigit(*end))
            ++end;
        if (*end == '\0') {
            errno = 0;
            const long long exact = strtoll(text, nullptr, 10);
            if (errno == 0)
                *number = DynValue_Int64(exact);
        }
    }
    return true;
}

// An object argument as a number, through its valueOf or toString; one that gives no number reads
// as NaN. A null object is no number at all (the type error).
bool ObjectNumber(const DynValue& value, bool integerMode, DynValue* number)
{
    if (!value.obj)
        return false;
    *number = DynValue_Undefined();
    if (JS_ToNumber(number, &value, integerMode) != 0 || (number->Kind() != KIND_REAL && number->Kind() != KIND_INT64)) {
        number->Destroy();
        *number = DynValue_Real(JS_NaN());
    }
    return true;
}

// How a numeric getter reads a numeric text: as the grammar gives it; in integer mode (hexadecimal
// and plain digit runs exact); or as the grammar gives it with NaN a fatal error.
enum TextReading { TEXT_REAL, TEXT_EXACT, TEXT_NOT_NAN };

// The shape every numeric getter shares: a real or bool, a 32- or 64-bit integer and a numeric
// text each go through the getter's own `convert` (called with a double, int32_t or int64_t);
// any other kind is the type error. Kept inline so each getter compiles to one plain switch.
template <TextReading Reading, typename Convert>
inline auto NumberArgument(const DynValue* args, int32_t n, const char* expecting, Convert convert)
    -> decltype(convert(0.0))
{
    const DynValue& value = args[n];
    DynValue number;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return convert(value.real);
    case KIND_INT32:
        return convert(value.i32);
    case KIND_INT64:
        return convert(value.i64);
    case KIND_OBJECT:
        if (!ObjectNumber(value, Reading == TEXT_EXACT, &number))
            break;
        if (number.Kind() == KIND_INT64)
            return convert(number.i64);
        if constexpr (Reading == TEXT_NOT_NAN) {
            if (std::isnan(number.real)) {
                Error_Fatal("%s argument %d unable to convert to integer, result is nan", CurrentName(), n + 1);
                return 0;
            }
        }
        return convert(number.real);
    case KIND_STRING:
        if (!StringNumber(value, Reading == TEXT_EXACT, &number))
            break;
        if (number.Kind() == KIND_INT64)
            return convert(number.i64);
        if constexpr (Reading == TEXT_NOT_NAN) {
            if (std::isnan(number.real)) {
                Error_Fatal("%s argument %d unable to convert to integer from provided string (%s), result is nan",
                            CurrentName(), n + 1, TextOf(value));
                return 0;
            }
        }
        return convert(number.real);
    default:
        break;
    }
    RaiseType(n, value, expecting);
    return 0;
}

// A number as an integer getter gives it: a real through the saturating conversion, an integer
// cut to the type's width.
template <typename Int, typename From>
inline Int IntegerOf(From x)
{
    if constexpr (std::is_floating_point_v<From>)
        return Real_ToInt<Int>(x);
    else
        return Int(x);
}

// ---- the temporary text area

struct TempStrings {
    char* block;
    size_t capacity;
    size_t position;
    char* retired;  // earlier blocks, chained through their first bytes, freed at the next reset
};

TempStrings g_Temp;
constexpr size_t kTempStart = 1024;

void FreeRetired()
{
    while (g_Temp.retired) {
        char* next;
        memcpy(&next, g_Temp.retired, sizeof next);
        MEM_FREE(g_Temp.retired);
        g_Temp.retired = next;
    }
}

// A copy of text in the area. Growing starts a bigger block and keeps the old one until the
// reset, so texts already handed out stay where they are.
const char* TempCopy(const char* text, size_t n)
{
    if (g_Temp.position + n + 1 > g_Temp.capacity) {
        size_t capacity = g_Temp.capacity ? g_Temp.capacity + g_Temp.capacity / 2 : kTempStart;
        if (capacity < n + 1)
            capacity = n + 1 + capacity / 2;
        if (g_Temp.block) {
            memcpy(g_Temp.block, &g_Temp.retired, sizeof g_Temp.retired);
            g_Temp.retired = g_Temp.block;
        }
        g_Temp.block = static_cast<char*>(MEM_ALLOC_UNCLEARED(capacity));
        g_Temp.capacity = capacity;
        g_Temp.position = sizeof(char*);  // room for the chain link when this block retires
        if (g_Temp.position + n + 1 > capacity) {
            g_Temp.capacity = capacity = g_Temp.position + n + 1;
            MEM_FREE(g_Temp.block);
            g_Temp.block = static_cast<char*>(MEM_ALLOC_UNCLEARED(capacity));
        }
    }
    char* at = g_Temp.block + g_Temp.position;
    memcpy(at, text, n);
    at[n] = 0;
    g_Temp.position += n + 1;
    return at;
}

} // namespace

void Code_ResetTempStrings()
{
    FreeRetired();
    g_Temp.position = sizeof(char*);
}

void Code_FreeTempStrings()
{
    FreeRetired();
    MEM_FREE(g_Temp.block);
    g_Temp = {};
}

double QVGROther(const DynValue* args, int32_t n)
{
    return NumberArgument<TEXT_REAL>(args, n, "expecting a Number (QVGR)", [](auto x) { return double(x); });
}

float QVGF(const DynValue* args, int32_t n)
{
    return NumberArgument<TEXT_REAL>(args, n, "expecting a Number (QVGF)", [](auto x) { return float(x); });
}

int32_t QVGI32Other(const DynValue* args, int32_t n)
{
    // An integer kind gives its low 32 bits.
    return NumberArgument<TEXT_NOT_NAN>(args, n, "expecting a Number (QVGI32)",
                                        [](auto x) { return IntegerOf<int32_t>(x); });
}

uint32_t QVGU32(const DynValue* args, int32_t n)
{
    // A negative real wraps as its 32-bit integer does rather than saturating at 0.
    return NumberArgument<TEXT_REAL>(args, n, "expecting a Number (QVGU32)", [](auto x) -> uint32_t {
        if constexpr (std::is_floating_point_v<decltype(x)>)
            return x >= 0 ? Real_ToUInt32(x) : uint32_t(Real_ToInt32(x));
        else
            return uint32_t(x);
    });
}

int64_t QVGI64(const DynValue* args, int32_t n)
{
    return NumberArgument<TEXT_EXACT>(args, n, "expecting a Number", [](auto x) { return IntegerOf<int64_t>(x); });
}

bool QVGB(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    switch (value.Kind()) {
    case KIND_REAL:
        return value.real > 0.5;
    case KIND_BOOL:
        return value.real != 0.0;
    case KIND_INT32:
        return value.i32 > 0;
    case KIND_INT64:
        return value.i64 > 0;
    case KIND_UNDEFINED:
        return false;
    default:
        RaiseType(n, value, "expecting a Number (QVGB)");
        return false;
    }
}

intptr_t QVGPtrOrInt(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return intptr_t(Real_ToInt64(value.real));
    case KIND_INT32:
        return value.i32;
    case KIND_INT64:
    case KIND_PTR:
        return intptr_t(value.i64);
    default:
        RaiseType(n, value, "expecting a Number or Pointer");
        return -1;
    }
}

void* QVGPtr(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    if (value.Kind() == KIND_PTR)
        return value.ptr;
    RaiseType(n, value, "expecting a Pointer");
    return nullptr;
}

const char* QVGS(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    switch (value.Kind()) {
    case KIND_STRING:
        return TextOf(value);
    case KIND_REAL:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_OBJECT: {
        int32_t capacity = 16;
        char* start = static_cast<char*>(MEM_ALLOC(size_t(capacity)));
        char* end = start;
        DynValue_ToText(&end, &start, &capacity, value);
        const char* text = TempCopy(start, size_t(end - start));
        MEM_FREE(start);
        return text;
    }
    default:
        RaiseType(n, value, "expecting a String (QVGS)");
        return "";
    }
}
