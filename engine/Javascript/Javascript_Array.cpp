// Property reads and writes along the prototype chain, and Array objects: a "length" accessor,
// slot 0 holding a fresh prototype-like object, slot 1 the element store (a plain vector of values
// in a script object's slot array; unset slots below the length are holes).
#include "engine/Javascript/Javascript_Array.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CScriptObject* JS_ArrayPrototype = nullptr;
CScriptObject* JS_FunctionPrototype = nullptr;

namespace {

constexpr uint32_t kElementBits = PROP_CONFIGURABLE | PROP_WRITABLE;

bool IsAbsent(const DynValue& v)
{
    return v.Kind() == KIND_UNSET || v.Kind() == KIND_UNDEFINED;
}

void GetOwn(CScriptObject* object, DynValue* out, const char* name)
{
    *out = JS_UnsetValue();
    if (JSGetOwnCallback getOwn = JS_FindGetOwn(object))
        getOwn(object, out, name);
}

int DefineThroughChain(CScriptObject* object, const char* name, const DynValue* descriptor, bool throwOnReject)
{
    JSDefineOwnCallback define = JS_FindDefineOwn(object);
    return (define ? define : JS_ObjectDefineOwnProperty)(object, name, descriptor, throwOnReject);
}

// Whether an accessor pair's slot holds a function entry (neither unset nor undefined).
bool HasAccessor(const DynValue& pair, int32_t n)
{
    DynValue* slot = pair.obj->FindSlot(n);
    return slot && !IsAbsent(*slot);
}

// Grows a store's slot array to capacity slots; the new ones are unset.
void GrowStore(CScriptObject* store, int32_t capacity)
{
    DynValue* old = store->slots;
    DynValue* grown = static_cast<DynValue*>(MEM_REALLOC(old, size_t(capacity) * sizeof(DynValue)));
    if (old && grown != old)
        DynValue_FixOwners(grown, store->slotCapacity, old);
    for (int32_t i = store->slotCapacity; i < capacity; ++i)
        grown[i] = JS_UnsetValue();
    store->slots = grown;
    store->slotCapacity = capacity;
}

// Releases a value and stores a referenced copy of another (object values recorded for the collector).
void StoreCopy(CScriptObject* store, DynValue* slot, const DynValue& value, uint32_t flags)
{
    if (slot == &value)
        return;
    slot->Destroy();
    slot->InitCopy(value);
    if (value.Kind() == KIND_OBJECT && value.obj)
        GC_RecordReference(store, value.obj);
    slot->flags = flags;
}

CScriptObject* AsArray(CGameInstance* self)
{
    CScriptObject* object = reinterpret_cast<CScriptObject*>(self);
    return JS_ClassIs(object, "Array") ? object : nullptr;
}

CScriptFunctionObject* NativeFunction(BuiltinFunction body, int32_t length)
{
    CScriptFunctionObject* f = CScriptFunctionObject::Construct(Code_Variable_InstanceCount(), KIND_UNSET);
    f->className = "Function";
    f->prototype = JS_FunctionPrototype;
    f->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(f, JS_ObjectGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);
    f->callHook = body;
    JS_SetHasInstance(f, JS_FunctionHasInstance);
    f->AddPropertyReal("length", length, 0);
    return f;
}

} // namespace

CScriptObject* JS_NewMethodAccessor(BuiltinFunction getter, BuiltinFunction setter)
{
    CScriptObject* pair = JS_NewAccessorPair();
    const BuiltinFunction bodies[2] = {getter, setter};
    for (int32_t i = 0; i < 2; ++i) {
        if (!bodies[i])
            continue;
        CScriptFunctionObject* f = NativeFunction(bodies[i], 0);
        DynValue* slot = pair->GetSlot(i);
        slot->obj = f;
        slot->flags = 0;
        slot->kind = KIND_ACCESSOR;
        GC_RecordReference(pair, f);
    }
    return pair;
}

// ---- reads and writes along the chain

void JS_Get(CScriptObject* object, DynValue* out, const char* name)
{
    JS_GetProperty(object, out, name);
    if (!JS_IsAccessorProperty(*out))
        return;
    const DynValue pair = *out;
    *out = DynValue_Undefined();
    if (HasAccessor(pair, 0))
        JS_CallGetter(object, out, &pair);
}

bool JS_CanPut(CScriptObject* object, const char* name)
{
    DynValue own;
    GetOwn(object, &own, name);
    if (!IsAbsent(own))
        return JS_IsAccessorProperty(own) ? HasAccessor(own, 1) : (own.flags & PROP_WRITABLE) != 0;
    if (!object->prototype)
        return object->IsExtensible();
    for (CScriptObject* o = object; o; o = o->prototype) {
        DynValue found;
        GetOwn(o, &found, name);
        if (found.Kind() == KIND_UNSET)
            continue;
        if (found.Kind() == KIND_UNDEFINED || JS_IsAccessorProperty(found))
            return object->IsExtensible();
        return (found.flags & PROP_WRITABLE) != 0;
    }
    return object->IsExtensible();
}

void JS_Put(CScriptObject* object, const DynValue* value, const char* name, bool throwOnReject)
{
    if (!JS_CanPut(object, name)) {
        if (throwOnReject)
            JS_ThrowTypeError("NoMessage");
        return;
    }
    DynValue own;
    GetOwn(object, &own, name);
    if (own.Kind() != KIND_UNSET && !JS_IsAccessorProperty(own)) {
        DynValue stored = *value;
        stored.flags = own.flags;
        if (JS_ClassIs(object, "Array"))
            JS_PutArrayIndex(object, &stored, name);
        else if (JS_ClassIs(object, "Arguments"))
            JS_PutArgumentsIndex(object, &stored, name);
        else
            DefineThroughChain(object, name, &stored, throwOnReject);
        return;
    }
    for (CScriptObject* o = object; o; o = o->prototype) {
        DynValue found;
        GetOwn(o, &found, name);
        if (found.Kind() == KIND_UNSET)
            continue;
        if (JS_IsAccessorProperty(found)) {
            DynValue argument = *value;
            JS_CallSetter(object, &found, &argument);
            return;
        }
        break;
    }
    DynValue created = *value;
    created.flags = PROP_ALL;
    DefineThroughChain(object, name, &created, throwOnReject);
}

void JS_PutArrayIndex(CScriptObject* array, const DynValue* value, const char* name)
{
    const int64_t index = JS_IndexName(name);
    CScriptObject* store = JS_ElementStore(array);
    if (index < 0 || !store) {
        DefineThroughChain(array, name, value, false);
        return;
    }
    JS_ArraySetElement(store, uint32_t(index), value);
}

void JS_PutArgumentsIndex(CScriptObject* arguments, const DynValue* value, const char* name)
{
    GC_PushOwner(arguments);
    const int64_t index = JS_IndexName(name);
    CScriptObject* store = JS_ElementStore(arguments);
    // An index past the arguments becomes an ordinary property: the store keeps its size.
    if (index < 0 || !store || index >= store->slotCount)
        DefineThroughChain(arguments, name, value, false);
    else
        StoreCopy(store, JS_ElementSlot(store, int32_t(index)), *value, value->flags);
    GC_PopOwner();
}

// ---- Array objects

void JS_ArrayCreate(DynValue* out, int32_t capacity)
{
    if (capacity < 0)
        capacity = 0;
    Value_NewObject(*out);
    out->flags = 0;
    CScriptObject* array = out->obj;
    array->className = "Array";
    array->prototype = JS_ArrayPrototype;
    array->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(array, JS_ArrayGetOwnProperty, JS_ObjectDeleteProperty, JS_ArrayDefineOwnProperty);
    GC_PushOwner(array);

    DynValue length = JS_ObjectValue(JS_NewMethodAccessor(JS_ArrayLengthGet, JS_ArrayLengthSet));
    array->AddPropertyValue("length", length, PROP_CONFIGURABLE | PROP_WRITABLE);

    CScriptObject* constructorHolder = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    constructorHolder->AddPropertyValue("constructor", JS_ObjectValue(array), PROP_CONFIGURABLE | PROP_WRITABLE);
    *array->GetSlot(JS_SLOT_PROTOTYPE) = JS_ObjectValue(constructorHolder);
    GC_RecordReference(array, constructorHolder);

    CScriptObject* store = CScriptObject::Create(capacity, KIND_UNSET, capacity > 0);
    store->slotCount = 0;
    *array->GetSlot(JS_SLOT_ELEMENTS) = JS_ObjectValue(store);
    GC_RecordReference(array, store);
    GC_PopOwner();
}

int JS_ArraySetElement(CScriptObject* store, uint32_t index, const DynValue* value)
{
    GC_PushOwner(store);
    // Element indices live in 32-bit signed fields: larger ones are refused rather than wrapped.
    if (index >= uint32_t(INT32_MAX)) {
        GC_PopOwner();
        return 1;
    }
    const int32_t i = int32_t(index);
    if (i >= store->slotCapacity) {
        int32_t capacity = int32_t(int64_t(store->slotCapacity) * 3 / 2);
        if (capacity < i + 1)
            capacity = i + 1;
        GrowStore(store, capacity);
    }
    if (i >= store->slotCount) {
        for (int32_t k = store->slotCount; k < i; ++k)
            if (store->slots[k].Kind() == KIND_UNSET)
                store->slots[k] = DynValue_Undefined();
        store->slotCount = i + 1;
    }
    StoreCopy(store, &store->slots[i], *value, kElementBits);
    GC_PopOwner();
    return 1;
}

int JS_GetIndexed(const DynValue* value, const DynValue* key, DynValue* out)
{
    if (value->Kind() != KIND_OBJECT || !value->obj)
        return 0;
    CScriptObject* object = value->obj;
    if (!JS_ClassIs(object, "Array")) {
        DynValue text = JS_UnsetValue();
        JS_ToString(&text, key);
        const char* name = text.Kind() == KIND_STRING && text.str && text.str->text ? text.str->text : "";
        DynValue* found = object->FindProperty(name);
        const bool present = found && found->Kind() != KIND_UNSET;
        if (present)
            out->InitCopy(*found);
        text.Destroy();
        return present ? 1 : 0;
    }
    if (key->Kind() == KIND_UNDEFINED) {
        *out = DynValue_Undefined();
        return 1;
    }
    int64_t index;
    if (key->Kind() == KIND_REAL) {
        const double x = std::trunc(key->real);
        index = std::isfinite(x) && std::fabs(x) < 9e18 ? int64_t(x) : -1;
    } else {
        index = QVGI32(key, 0);
    }
    CScriptObject* store = JS_ElementStore(object);
    if (!store || index < 0 || index >= store->slotCount) {
        *out = DynValue_Undefined();
        return 1;
    }
    out->InitCopy(*JS_ElementSlot(store, int32_t(index)));
    return 1;
}

// Get-own callbacks give views of slots, holding no reference of their own.
void JS_ArrayGetOwnProperty(CScriptObject* array, DynValue* out, const char* name)
{
    const int64_t index = JS_IndexName(name);
    if (index < 0) {
        JS_ObjectGetOwnProperty(array, out, name);
        return;
    }
    // Past the length: undefined, without asking the prototypes; a hole: absent.
    CScriptObject* store = JS_ElementStore(array);
    if (!store || index >= store->slotCount) {
        *out = DynValue_Undefined();
        return;
    }
    std::memcpy(static_cast<void*>(out), JS_ElementSlot(store, int32_t(index)), sizeof *out);
}

void JS_ArgumentsGetOwnProperty(CScriptObject* arguments, DynValue* out, const char* name)
{
    const int64_t index = JS_IndexName(name);
    CScriptObject* store = JS_ElementStore(arguments);
    if (index >= 0 && store && index < store->slotCount) {
        std::memcpy(static_cast<void*>(out), JS_ElementSlot(store, int32_t(index)), sizeof *out);
        return;
    }
    JS_ObjectGetOwnProperty(arguments, out, name);
}

int JS_ArrayDefineOwnProperty(CScriptObject* array, const char* name, const DynValue* descriptor, bool throwOnReject)
{
    const int64_t index = JS_IndexName(name);
    CScriptObject* store = JS_ElementStore(array);
    if (index < 0 || !store)
        return JS_ObjectDefineOwnProperty(array, name, descriptor, throwOnReject);
    JS_ArraySetElement(store, uint32_t(index), descriptor);
    return JS_DEFINE_DONE;
}

void JS_ArrayLengthGet(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* store = JS_ElementStore(AsArray(self));
    result->Destroy();
    *result = DynValue_Real(store ? store->slotCount : 0);
}

void JS_ArrayLengthSet(DynValue*, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* store = JS_ElementStore(AsArray(self));
    if (!store || argc < 1)
        return;
    const uint32_t wanted = QVGU32(args, 0);
    const int32_t n = wanted > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(wanted);
    const int32_t c = store->slotCapacity;
    if (n < c) {
        for (int32_t i = n; i < c; ++i) {
            store->slots[i].Destroy();
            store->slots[i] = JS_UnsetValue();
        }
        store->slotCount = n;
    }
    if (n > c) {
        GrowStore(store, n);
        for (int32_t i = c; i < n; ++i)
            store->slots[i] = DynValue_Undefined();
        store->slotCount = n;
    }
    // A shrunk block stays as it is; only the capacity it counts shrinks.
    store->slotCapacity = n;
}

void JS_ArrayConstructor(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    if (argc == 1) {
        const DynValue& a = args[0];
        double n = -1;
        bool numeric = true;
        switch (a.Kind()) {
        case KIND_INT32:
            n = a.i32;
            break;
        case KIND_INT64:
            n = a.i64 < 0 || a.i64 > 0xFFFFFFFFll ? -1 : double(a.i64);
            break;
        case KIND_REAL:
            n = a.real >= 0 && a.real <= 4294967295.0 && a.real == std::trunc(a.real) ? a.real : -1;
            break;
        default:
            numeric = false;
            break;
        }
        if (numeric) {
            if (n < 0) {
                JS_ThrowRangeError("NoMessage");
                return;
            }
            // Stores are indexed by 32-bit signed counts: lengths beyond are refused as out of range.
            if (n > double(INT32_MAX) - 1) {
                JS_ThrowRangeError("NoMessage");
                return;
            }
            result->Destroy();
            JS_ArrayCreate(result, int32_t(n));
            JS_ElementStore(result->obj)->slotCount = int32_t(n);
            return;
        }
    }
    result->Destroy();
    JS_ArrayCreate(result, argc);
    CScriptObject* store = JS_ElementStore(result->obj);
    GC_PushOwner(store);
    for (int32_t i = 0; i < argc; ++i)
        StoreCopy(store, &store->slots[i], args[i], kElementBits);
    store->slotCount = argc;
    GC_PopOwner();
}

void Builtin_NewArray(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    JS_ArrayCreate(result, argc > 8 ? argc : 8);
    CScriptObject* store = JS_ElementStore(result->obj);
    GC_PushOwner(store);
    for (int32_t i = 0; i < argc; ++i)
        StoreCopy(store, &store->slots[i], args[i], PROP_ALL);
    store->slotCount = argc;
    GC_PopOwner();
}
