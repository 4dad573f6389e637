// Conversions of the object runtime between its value kinds.
#include "engine/Javascript/Javascript_Convert.h"

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_NumberToText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Object/Object_Collector.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

bool JS_IsNonFinite(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

bool JS_ToBoolean(const DynValue* value)
{
    switch (value->Kind()) {
    case KIND_REAL:
        return value->real != 0 && !std::isnan(value->real);
    case KIND_INT32:
        return value->i32 != 0;
    case KIND_INT64:
        return value->i64 != 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return false;
    case KIND_STRING:
        return value->str && value->str->text && value->str->text[0] != '\0';
    case KIND_OBJECT:
        return true;
    case KIND_BOOL:
        return value->real != 0;
    default:
        Error_Fatal("unhandled type (%d) for JS_ToBoolean", int(value->Kind()));
        return false;
    }
}

namespace {

bool IsNumberKind(uint32_t kind)
{
    return kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64;
}

bool IsPrimitiveKind(uint32_t kind)
{
    return IsNumberKind(kind) || kind == KIND_STRING || kind == KIND_UNDEFINED || kind == KIND_NULL ||
           kind == KIND_BOOL;
}

double NumberOf(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_INT32:
        return value.i32;
    case KIND_INT64:
        return double(value.i64);
    default:
        return value.real;
    }
}

void Replace(DynValue* out, const DynValue& value)
{
    out->Destroy();
    *out = value;
}

// Calls the method of that name when it is a function; 0 with a primitive in out, 2 when the call
// threw, 1 when there is no such method or it gave an object.
int TryMethod(CScriptObject* object, DynValue* out, const char* name)
{
    DynValue method;
    JS_GetProperty(object, &method, name);
    if (JS_IsAccessorProperty(method)) {
        DynValue got = DynValue_Undefined();
        JS_CallGetter(object, &got, &method);
        method = got;  // owned from here on, like the copy below
    } else if (method.Kind() != KIND_UNSET) {
        DynValue copy = DynValue_Undefined();
        copy.InitCopy(method);
        method = copy;
    } else {
        return JS_FAILED;
    }
    int code = JS_FAILED;
    if (JS_IsCallable(method)) {
        DynValue result = DynValue_Undefined();
        if (JS_CallFunction(object, &result, method.obj, 0, nullptr) == JS_PROPAGATING) {
            code = JS_PROPAGATING;
        } else if (IsPrimitiveKind(result.Kind())) {
            DynValue copy = DynValue_Undefined();
            copy.InitCopy(result);
            Replace(out, copy);
            code = JS_OK;
        }
        result.Destroy();
    }
    method.Destroy();
    return code;
}

} // namespace

int JS_Object_DefaultValue(CScriptObject* object, DynValue* out, uint32_t hint)
{
    bool stringHint;
    if (hint == KIND_STRING)
        stringHint = true;
    else if (IsNumberKind(hint))
        stringHint = false;
    else
        stringHint = object->className && std::strcmp(object->className, "Date") == 0;
    const char* order[2] = {"valueOf", "toString"};
    if (stringHint)
        std::swap(order[0], order[1]);
    for (const char* name : order) {
        const int code = TryMethod(object, out, name);
        if (code != JS_FAILED)
            return code;
    }
    return JS_FAILED;
}

int F_JS_ToPrimitive(DynValue* out, const DynValue* value, uint32_t hint)
{
    if (IsPrimitiveKind(value->Kind())) {
        DynValue copy = DynValue_Undefined();
        copy.InitCopy(*value);
        Replace(out, copy);
        return JS_OK;
    }
    if (value->Kind() == KIND_OBJECT && value->obj)
        return JS_Object_DefaultValue(value->obj, out, hint);
    Error_Fatal("unhandled type for F_JS_ToPrimitive (%d)", int(value->Kind()));
    return JS_FAILED;
}

int JS_ToNumber(DynValue* out, const DynValue* value, bool keepHexAsInt64)
{
    switch (value->Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64:
        Replace(out, DynValue_Real(NumberOf(*value)));
        return JS_OK;
    case KIND_NULL:
        Replace(out, DynValue_Real(0.0));
        return JS_OK;
    case KIND_UNDEFINED:
        Replace(out, DynValue_Real(JS_NaN()));
        return JS_OK;
    case KIND_STRING:
        Replace(out, value->str && value->str->text ? JS_StringToNumber(value->str->text, keepHexAsInt64)
                                                    : DynValue_Real(0.0));
        return JS_OK;
    case KIND_OBJECT: {
        DynValue primitive = DynValue_Undefined();
        int code = F_JS_ToPrimitive(&primitive, value, KIND_REAL);
        if (code == JS_OK)
            code = JS_ToNumber(out, &primitive, keepHexAsInt64);
        primitive.Destroy();
        return code;
    }
    default:
        return JS_OK;
    }
}

int JS_ToString(DynValue* out, const DynValue* value)
{
    const char* text = "[[unknown]]";
    char buffer[256];
    switch (value->Kind()) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64: {
        const double x = NumberOf(*value);
        if (std::isnan(x))
            text = "NaN";
        else if (std::isinf(x))
            text = x > 0 ? "Infinity" : "-Infinity";
        else if (x == 0)
            text = "0";
        else
            text = JS_NumberToText(buffer, &x, 0, sizeof buffer) ? buffer : "NaN";
        break;
    }
    case KIND_STRING: {
        DynValue copy = DynValue_Undefined();
        copy.InitCopy(*value);
        Replace(out, copy);
        return JS_OK;
    }
    case KIND_UNDEFINED:
        text = "undefined";
        break;
    case KIND_NULL:
        text = "null";
        break;
    case KIND_BOOL:
        text = value->real != 0 ? "true" : "false";
        break;
    case KIND_OBJECT: {
        DynValue primitive = DynValue_Undefined();
        int code = F_JS_ToPrimitive(&primitive, value, KIND_STRING);
        if (code == JS_OK)
            code = JS_ToString(out, &primitive);
        primitive.Destroy();
        return code;
    }
    default:
        break;
    }
    Value_SetString(*out, text);
    return JS_OK;
}

namespace {

// The number as an integer modulo 2^32, exact for every magnitude; 0 for NaN, infinities, zeros.
uint32_t Modulo32(double n)
{
    if (JS_IsNonFinite(n) || n == 0)
        return 0;
    const double t = std::trunc(n);
    double m = std::fmod(t, 4294967296.0);  // exact
    if (m < 0)
        m += 4294967296.0;
    return uint32_t(m);
}

int ToInteger32(DynValue* out, const DynValue* value, bool isSigned)
{
    DynValue n = DynValue_Undefined();
    const int code = JS_ToNumber(&n, value, false);
    if (code != JS_OK) {
        n.Destroy();
        return code;
    }
    const double x = n.Kind() == KIND_UNDEFINED ? 0 : NumberOf(n);
    n.Destroy();
    const uint32_t m = Modulo32(x);
    Replace(out, DynValue_Real(isSigned ? double(int32_t(m)) : double(m)));
    return JS_OK;
}

} // namespace

int JS_ToInt32(DynValue* out, const DynValue* value)
{
    return ToInteger32(out, value, true);
}

int JS_ToUint32(DynValue* out, const DynValue* value)
{
    return ToInteger32(out, value, false);
}

// ---- wrapper objects

CScriptObject* JS_BooleanPrototype = nullptr;
CScriptObject* JS_NumberPrototype = nullptr;

void JS_NewBooleanObject(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    const bool b = argc > 0 && JS_ToBoolean(&args[0]);
    CScriptObject* object = JS_NewOrdinaryObject("Boolean", JS_BooleanPrototype);
    object->AddPropertyBool("[[PrimitiveValue]]", b ? 1 : 0, 0);
    // Slot 0 holds an object whose "constructor" is the wrapper itself.
    CScriptObject* holder = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    holder->AddPropertyObject("constructor", object, PROP_CONFIGURABLE | PROP_WRITABLE);
    DynValue* slot = object->GetSlot(JS_SLOT_PROTOTYPE);
    slot->obj = holder;
    slot->flags = PROP_CONFIGURABLE | PROP_WRITABLE;
    slot->kind = KIND_OBJECT;
    GC_RecordReference(object, holder);
    result->Destroy();
    result->obj = object;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

void JS_NewNumberObject(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    DynValue v = DynValue_Real(0);
    if (argc > 0 && JS_ToNumber(&v, &args[0], false) != JS_OK)
        v = DynValue_Real(0);
    CScriptObject* object = JS_NewOrdinaryObject("Number", JS_NumberPrototype);
    object->AddPropertyReal("[[PrimitiveValue]]", v.Kind() == KIND_INT64 ? double(v.i64) : v.real, 0);
    result->Destroy();
    result->obj = object;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

int F_JS_ToObject(DynValue* out, const DynValue* value)
{
    DynValue argument = *value;
    switch (value->Kind()) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
        JS_NewNumberObject(out, nullptr, nullptr, 1, &argument);
        return JS_OK;
    case KIND_STRING:
        JS_NewStringObject(out, nullptr, nullptr, 1, &argument);
        return out->Kind() == KIND_OBJECT ? JS_OK : JS_FAILED;
    case KIND_OBJECT: {
        DynValue copy = DynValue_Undefined();
        copy.InitCopy(*value);
        Replace(out, copy);
        return JS_OK;
    }
    case KIND_BOOL:
        JS_NewBooleanObject(out, nullptr, nullptr, 1, &argument);
        return JS_OK;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return JS_FAILED;
    default:
        Error_Fatal("unhandled type (%d) for F_JS_ToObject", int(value->Kind()));
        return JS_FAILED;
    }
}

int JS_ToObjectChecked(DynValue* out, CGameInstance*, CGameInstance*, int32_t argc, const DynValue* value)
{
    DynValue argument = *value;
    switch (value->Kind()) {
    case KIND_REAL:
    case KIND_INT32:
        JS_NewNumberObject(out, nullptr, nullptr, argc, &argument);
        return JS_OK;
    case KIND_STRING:
        JS_NewStringObject(out, nullptr, nullptr, argc, &argument);
        return JS_OK;
    case KIND_BOOL:
        JS_NewBooleanObject(out, nullptr, nullptr, argc, &argument);
        return JS_OK;
    case KIND_OBJECT: {
        DynValue copy = DynValue_Undefined();
        copy.InitCopy(*value);
        Replace(out, copy);
        return JS_OK;
    }
    case KIND_UNDEFINED:
    case KIND_NULL:
        return JS_FAILED;
    default:
        Error_Fatal("Calling ToObject on an unhandled type %d", int(value->Kind()));
        return JS_FAILED;
    }
}
