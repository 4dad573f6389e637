// Small helpers the object runtime's sources share (not part of its interface to the engine):
// value makers, the this object of a native body, class tests, index names and the callability
// test with its report of value kinds the runtime does not know.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"

#include <cstdint>
#include <cstring>

class CGameInstance;

// "No value": an absent property, a missing argument.
inline DynValue JS_UnsetValue()
{
    DynValue v = DynValue_Undefined();
    v.kind = KIND_UNSET;
    return v;
}

// An object value (holding no reference of its own) with the given attribute bits.
inline DynValue JS_ObjectValue(CScriptObject* object, uint32_t flags = 0)
{
    DynValue v = DynValue_Undefined();
    v.obj = object;
    v.flags = flags;
    v.kind = KIND_OBJECT;
    return v;
}

// Native bodies receive their this object in the self position, and the runtime passes it there.
inline CScriptObject* JS_AsObject(CGameInstance* self)
{
    return reinterpret_cast<CScriptObject*>(self);
}

inline CGameInstance* JS_AsSelf(CScriptObject* object)
{
    return reinterpret_cast<CGameInstance*>(object);
}

// The result of a native body replaced by a value whose references it takes over.
inline void JS_SetResult(DynValue* result, const DynValue& value)
{
    result->Destroy();
    *result = value;
}

inline void JS_SetReal(DynValue* result, double x)
{
    JS_SetResult(result, DynValue_Real(x));
}

inline bool JS_ClassIs(const CScriptObject* object, const char* name)
{
    return object && object->className && std::strcmp(object->className, name) == 0;
}

// The index of an index name (one or more decimal digits), -1 for any other name. Element indices
// are unsigned 32-bit, so a run of digits beyond 4294967295 names an ordinary property: no element
// store reaches it, and storing through it must not try to grow one that far.
inline int64_t JS_IndexName(const char* name)
{
    if (!name || !*name)
        return -1;
    int64_t index = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        index = index * 10 + (*p - '0');
        if (index > int64_t(UINT32_MAX))
            return -1;
    }
    return index;
}

// Whether a value is an object value holding a function object.
inline bool JS_IsFunctionValue(const DynValue& value)
{
    return value.Kind() == KIND_OBJECT && value.obj && value.obj->objectClass == OBJECT_CLASS_FUNCTION;
}

// The kinds a callability test knows: the language's primitives, objects and "no value". Any other
// kind reaching one (an engine array, a raw pointer, an accessor entry, an iterator) is a fault of
// the code that produced the value.
inline bool JS_IsKnownKind(uint32_t kind)
{
    switch (kind) {
    case KIND_REAL:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_OBJECT:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_UNSET:
        return true;
    default:
        return false;
    }
}
