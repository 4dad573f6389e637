// Typed argument getters and the temporary text area behind QVGS.
#include "engine/Code/Code_Arguments.h"

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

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

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The script runtime's reading of a numeric text that starts with a digit: the whole text, blanks
// aside, must be a decimal literal (digits, fraction, exponent) or a 0x hexadecimal one, else NaN.
// In integer mode a plain run of digits is read exactly as a 64-bit integer.
struct ScriptNumber {
    double real;
    int64_t integer;
    bool isInteger;  // integer holds the exact value
};

ScriptNumber ParseScriptNumber(const char* text, bool integerMode)
{
    ScriptNumber out = {std::numeric_limits<double>::quiet_NaN(), 0, false};
    const char* begin = text;
    while (IsBlank(*begin))
        ++begin;
    const char* end = begin + strlen(begin);
    while (end > begin && IsBlank(end[-1]))
        --end;
    if (begin == end)
        return out;

    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        double real = 0;
        uint64_t bits = 0;
        for (const char* p = begin + 2; p < end; ++p) {
            int d = HexDigit(*p);
            if (d < 0)
                return out;
            real = real * 16 + d;
            bits = bits * 16 + uint64_t(d);
        }
        out.real = real;
        out.integer = int64_t(bits);
        out.isInteger = integerMode;
        return out;
    }

    const char* p = begin;
    while (p < end && IsDigit(*p))
        ++p;
    const bool digitsOnly = p == end;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !IsDigit(*p))
            return out;
        while (p < end && IsDigit(*p))
            ++p;
    }
    if (p != end)
        return out;
    out.real = strtod(begin, nullptr);  // stops where the literal ends: trailing blanks only
    if (integerMode && digitsOnly) {
        errno = 0;
        long long exact = strtoll(begin, nullptr, 10);
        if (errno == 0) {
            out.integer = exact;
            out.isInteger = true;
        }
    }
    return out;
}

// A string argument as a number: only a text that starts with a digit is one.
bool StringNumber(const DynValue& value, bool integerMode, ScriptNumber* number)
{
    const char* text = TextOf(value);
    if (!IsDigit(text[0]))
        return false;
    *number = ParseScriptNumber(text, integerMode);
    return true;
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

double QVGR(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    ScriptNumber number;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return value.real;
    case KIND_INT32:
        return double(value.i32);
    case KIND_INT64:
        return double(value.i64);
    case KIND_STRING:
        if (StringNumber(value, false, &number))
            return number.real;
        break;
    default:
        break;
    }
    RaiseType(n, value, "expecting a Number (QVGR)");
    return 0.0;
}

float QVGF(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    ScriptNumber number;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return float(value.real);
    case KIND_INT32:
        return float(value.i32);
    case KIND_INT64:
        return float(value.i64);
    case KIND_STRING:
        if (StringNumber(value, false, &number))
            return float(number.real);
        break;
    default:
        break;
    }
    RaiseType(n, value, "expecting a Number (QVGF)");
    return 0.0f;
}

int32_t QVGI32(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    ScriptNumber number;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return Real_ToInt32(value.real);
    case KIND_INT32:
    case KIND_INT64:
        return value.i32;  // the low 32 bits
    case KIND_STRING:
        if (!StringNumber(value, false, &number))
            break;
        if (std::isnan(number.real)) {
            Error_Fatal("%s argument %d unable to convert to integer from provided string (%s), result is nan",
                        CurrentName(), n + 1, TextOf(value));
            return 0;
        }
        return Real_ToInt32(number.real);
    default:
        break;
    }
    RaiseType(n, value, "expecting a Number (QVGI32)");
    return 0;
}

uint32_t QVGU32(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    ScriptNumber number;
    double real;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        real = value.real;
        break;
    case KIND_INT32:
    case KIND_INT64:
        return uint32_t(value.i32);
    case KIND_STRING:
        if (StringNumber(value, false, &number)) {
            real = number.real;
            break;
        }
        RaiseType(n, value, "expecting a Number (QVGU32)");
        return 0;
    default:
        RaiseType(n, value, "expecting a Number (QVGU32)");
        return 0;
    }
    return real >= 0 ? Real_ToUInt32(real) : uint32_t(Real_ToInt32(real));
}

int64_t QVGI64(const DynValue* args, int32_t n)
{
    const DynValue& value = args[n];
    ScriptNumber number;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return Real_ToInt64(value.real);
    case KIND_INT32:
        return value.i32;
    case KIND_INT64:
        return value.i64;
    case KIND_STRING:
        if (StringNumber(value, true, &number))
            return number.isInteger ? number.integer : Real_ToInt64(number.real);
        break;
    default:
        break;
    }
    RaiseType(n, value, "expecting a Number");
    return 0;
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
    case KIND_INT64: {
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
