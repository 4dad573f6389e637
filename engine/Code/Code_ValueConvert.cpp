// Conversions of a value to real, integers, boolean and pointer, and the names of the kinds.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Text.h"

#include <cstdlib>

namespace {

// The text of a string value, or null when the record or its text is missing.
inline const char* TextOf(const DynValue& value)
{
    return value.str ? value.str->text : nullptr;
}

// The error texts of one conversion for the kinds it refuses, in the order array, undefined, unset, other.
struct RefusedKinds {
    const char* array;
    const char* undefined;
    const char* unset;
    const char* other;  // takes the kind number
};

void RaiseRefused(const RefusedKinds& texts, const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_ARRAY:
        Error_Fatal("%s", texts.array);
        break;
    case KIND_UNDEFINED:
        Error_Fatal("%s", texts.undefined);
        break;
    case KIND_UNSET:
        Error_Fatal("%s", texts.unset);
        break;
    default:
        Error_Fatal(texts.other, int(value.Kind()));
        break;
    }
}

const RefusedKinds kRealRefused = {"REAL argument is array", "REAL argument is undefined", "REAL argument is unset",
                                   "REAL argument incorrect type %d"};
const RefusedKinds kInt32Refused = {"I32 argument is array", "I32 argument is undefined", "I32 argument is unset",
                                    "I32 argument incorrect type %d"};
const RefusedKinds kInt64Refused = {"INT64 argument is array", "I64 argument is undefined", "I64 argument is unset",
                                    "I64 argument incorrect type %d"};
const RefusedKinds kBoolRefused = {"bool argument is array", nullptr, "bool argument is unset",
                                   "bool argument incorrect type %d"};
const RefusedKinds kPointerRefused = {"PTR argument is array", "PTR argument is undefined", "PTR argument is unset",
                                      "PTR argument incorrect type %d"};

} // namespace

double DynValue_ToReal(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return value.real;
    case KIND_STRING: {
        const char* text = TextOf(value);
        if (!text)
            return 0.0;
        double number;
        if (!String_ParseReal(text, &number)) {
            Error_Fatal("unable to convert string \"%s\" to number", text);
            return 0.0;
        }
        return number;
    }
    case KIND_INT32:
        return double(value.i32);
    case KIND_INT64:
    case KIND_PTR:
        return double(value.i64);
    default:
        RaiseRefused(kRealRefused, value);
        return 0.0;
    }
}

int32_t DynValue_ToInt32(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return Real_ToInt32(value.real);
    case KIND_STRING: {
        const char* text = TextOf(value);
        if (!text)
            return 0;
        int32_t number;
        if (!String_ParseInt32(text, &number)) {
            Error_Fatal("unable to convert string \"%s\" to integer", text);
            return 0;
        }
        return number;
    }
    case KIND_INT32:
    case KIND_INT64:
    case KIND_PTR:
        return value.i32;  // the low 32 bits
    default:
        RaiseRefused(kInt32Refused, value);
        return 0;
    }
}

int64_t DynValue_ToInt64(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return Real_ToInt64(value.real);
    case KIND_STRING: {
        const char* text = TextOf(value);
        if (!text)
            return 0;
        int64_t number;
        if (!String_ParseInt64(text, &number)) {
            Error_Fatal("unable to convert string \"%s\" to int64", text);
            return 0;
        }
        return number;
    }
    case KIND_INT32:
        return value.i32;
    case KIND_INT64:
    case KIND_PTR:
        return value.i64;
    default:
        RaiseRefused(kInt64Refused, value);
        return 0;
    }
}

bool DynValue_ToBool(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return value.real > 0.5;
    case KIND_STRING: {
        const char* text = TextOf(value);
        if (!text)
            return false;
        bool result = false;
        if (!String_ParseBool(text, &result)) {
            Error_Fatal("unable to convert string \"%s\" to bool", text);
            return false;
        }
        return result;
    }
    case KIND_INT32:
        return value.i32 > 0;
    case KIND_INT64:
        return value.i64 > 0;
    case KIND_PTR:
        Error_Fatal("bool argument is ptr");
        return false;
    case KIND_UNDEFINED:
        return false;
    default:
        RaiseRefused(kBoolRefused, value);
        return false;
    }
}

void* DynValue_ToPointer(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        return reinterpret_cast<void*>(intptr_t(Real_ToInt64(value.real)));
    case KIND_STRING: {
        const char* text = TextOf(value);
        return text ? reinterpret_cast<void*>(intptr_t(strtoll(text, nullptr, 16))) : nullptr;
    }
    case KIND_INT32:
        return reinterpret_cast<void*>(intptr_t(value.i32));
    case KIND_INT64:
    case KIND_PTR:
    case KIND_OBJECT:
        return value.ptr;
    default:
        RaiseRefused(kPointerRefused, value);
        return nullptr;
    }
}

const char* DynValue_KindName(const DynValue& value)
{
    switch (value.Kind()) {
    case KIND_REAL: return "number";
    case KIND_STRING: return "string";
    case KIND_ARRAY: return "array";
    case KIND_PTR: return "ptr";
    case KIND_VEC3: return "vec3";
    case KIND_UNDEFINED: return "undefined";
    case KIND_OBJECT:
        return value.obj && value.obj->objectClass == OBJECT_CLASS_FUNCTION ? "method" : "object";
    case KIND_INT32: return "int32";
    case KIND_VEC4: return "vec4";
    case KIND_VEC44: return "vec44";
    case KIND_INT64: return "int64";
    case KIND_ACCESSOR: return "accessor";
    case KIND_NULL: return "null";
    case KIND_BOOL: return "bool";
    case KIND_ITERATOR: return "iterator";
    default: return "unknown";
    }
}
