// Relational comparison and equality of the object runtime's values. The int32 and int64 kinds
// stand for their numeric values throughout.
#include "engine/Javascript/Javascript_Compare.h"

#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Support/Support_UTF8.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsNumber(uint32_t kind)
{
    return kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64;
}

double NumberOf(const DynValue& v)
{
    switch (v.Kind()) {
    case KIND_INT32:
        return v.i32;
    case KIND_INT64:
        return double(v.i64);
    case KIND_REAL:
    case KIND_BOOL:
        return v.real;
    default:
        return DynValue_ToReal(v);
    }
}

const char* TextOf(const DynValue& v)
{
    return v.str && v.str->text ? v.str->text : "";
}

// a < b for two texts, by code points.
bool TextLess(const char* a, const char* b)
{
    const size_t na = std::strlen(a), nb = std::strlen(b);
    if (nb <= na && std::memcmp(a, b, nb) == 0)
        return false;  // b is a prefix of a (or equal)
    if (na < nb && std::memcmp(a, b, na) == 0)
        return true;
    while (*a && *b) {
        const uint32_t ca = UTF8_Decode(&a), cb = UTF8_Decode(&b);
        if (ca != cb)
            return ca < cb;
    }
    return false;
}

} // namespace

int JS_Compare(DynValue* result, const DynValue* x, const DynValue* y, bool leftFirst)
{
    JS_SetReal(result, 0);
    DynValue px = DynValue_Undefined(), py = DynValue_Undefined();
    int code;
    if (leftFirst) {
        code = F_JS_ToPrimitive(&px, x, KIND_REAL);
        if (code == JS_OK)
            code = F_JS_ToPrimitive(&py, y, KIND_REAL);
    } else {
        code = F_JS_ToPrimitive(&py, y, KIND_REAL);
        if (code == JS_OK)
            code = F_JS_ToPrimitive(&px, x, KIND_REAL);
    }
    if (code == JS_OK) {
        if (px.Kind() == KIND_STRING && py.Kind() == KIND_STRING) {
            JS_SetReal(result, TextLess(TextOf(px), TextOf(py)) ? 1 : 0);
        } else {
            DynValue nx = DynValue_Undefined(), ny = DynValue_Undefined();
            JS_ToNumber(&nx, &px, false);
            JS_ToNumber(&ny, &py, false);
            const double a = NumberOf(nx), b = NumberOf(ny);
            if (std::isnan(a) || std::isnan(b)) {
                *result = DynValue_Undefined();
            } else {
                // Infinities and signed zeros come out right from the plain comparison.
                JS_SetReal(result, a < b ? 1 : 0);
            }
            nx.Destroy();
            ny.Destroy();
        }
    } else if (code == JS_FAILED) {
        JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
    }
    px.Destroy();
    py.Destroy();
    return code;
}

bool JS_StrictEquals(const DynValue* x, const DynValue* y)
{
    const uint32_t kx = x->Kind(), ky = y->Kind();
    if (kx != ky) {
        const bool numericX = IsNumber(kx) || kx == KIND_BOOL, numericY = IsNumber(ky) || ky == KIND_BOOL;
        if (!numericX || !numericY)
            return false;
    }
    switch (kx) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: {
        const double a = NumberOf(*x), b = NumberOf(*y);
        return !std::isnan(a) && !std::isnan(b) && a == b;
    }
    case KIND_STRING:
        return std::strcmp(TextOf(*x), TextOf(*y)) == 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    case KIND_OBJECT:
        return x->obj == y->obj;
    default:
        return false;
    }
}

namespace {

bool SameType(uint32_t a, uint32_t b)
{
    return a == b || (IsNumber(a) && IsNumber(b));
}

// Converts one side and compares again; the converted value is released afterwards.
int CompareConverted(DynValue* result, const DynValue* x, const DynValue* y, bool convertLeft, bool toPrimitive,
                     const char* message)
{
    DynValue converted = DynValue_Undefined();
    const DynValue* source = convertLeft ? x : y;
    int code = toPrimitive ? F_JS_ToPrimitive(&converted, source, KIND_REAL) : JS_ToNumber(&converted, source, false);
    if (code == JS_FAILED)
        JS_ThrowTypeError(message);
    else if (code == JS_OK)
        code = convertLeft ? JS_LooseEquals(result, &converted, y) : JS_LooseEquals(result, x, &converted);
    converted.Destroy();
    return code;
}

} // namespace

int JS_LooseEquals(DynValue* result, const DynValue* x, const DynValue* y)
{
    const uint32_t kx = x->Kind(), ky = y->Kind();
    JS_SetReal(result, 0);
    if (SameType(kx, ky)) {
        bool equal = false;
        switch (kx) {
        case KIND_REAL:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_STRING:
        case KIND_UNDEFINED:
        case KIND_NULL:
        case KIND_OBJECT:
            equal = JS_StrictEquals(x, y);
            break;
        case KIND_BOOL:
            equal = x->real == y->real;
            break;
        default:
            break;
        }
        JS_SetReal(result, equal ? 1 : 0);
        return JS_OK;
    }
    if ((kx == KIND_UNDEFINED || kx == KIND_NULL) && (ky == KIND_UNDEFINED || ky == KIND_NULL)) {
        JS_SetReal(result, 1);
        return JS_OK;
    }
    static const char* const kRightNumber = "Failed to convert right-hand-side of == to a number.";
    static const char* const kLeftNumber = "Failed to convert left-hand-side of == to a number.";
    if (IsNumber(kx) && ky == KIND_STRING)
        return CompareConverted(result, x, y, false, false, kRightNumber);
    if ((kx == KIND_STRING && IsNumber(ky)) || kx == KIND_BOOL)
        return CompareConverted(result, x, y, true, false, kLeftNumber);
    if (ky == KIND_BOOL)
        return CompareConverted(result, x, y, false, false, kRightNumber);
    if ((IsNumber(kx) || kx == KIND_STRING) && ky == KIND_OBJECT)
        return CompareConverted(result, x, y, false, true, "Failed to convert right-hand-side of == to a primitive.");
    if (kx == KIND_OBJECT && (IsNumber(ky) || ky == KIND_STRING))
        return CompareConverted(result, x, y, true, true, "Failed to convert left-hand-side of == to a primitive.");
    return JS_OK;
}
